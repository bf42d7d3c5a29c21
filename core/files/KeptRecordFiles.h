#pragma once
// Record files kept open for the lookups that read one record at a time, many
// times over (a member's collector, a category's name): opening the file by
// name is most of the cost of such a read. Each thread keeps its own, one per
// name and record length, and opens a file again when its name no longer leads
// to the file it holds: the current (data) folder changed, or the file was
// replaced, removed or made since. That check is one stat of the name per use
// (a stat of the current folder and one of the open file cost more); the read
// itself is the usual positioned read, so what another workstation wrote is
// read as before. A file whose read failed is dropped, so the next lookup
// opens it afresh as a lookup always did.
#include "core/files/RecordFile.h"

#include <QString>
#include <utility>

namespace KeptRecordFiles {

// Calls `read` with the open record file of that name; its result.
template <class F> auto with(const QString& name, int recordLength, F&& read);

// The file of that name held by this thread, opened again when the name leads
// elsewhere now; null where files cannot be told apart (then the caller opens
// its own).
RecordFile* find(const QString& name, int recordLength);
// Drops the file of that name held by this thread.
void drop(const QString& name, int recordLength);

template <class F> auto with(const QString& name, int recordLength, F&& read)
{
    if (RecordFile* kept = find(name, recordLength)) {
        auto result = read(std::as_const(*kept));
        if (kept->error())
            drop(name, recordLength);
        return result;
    }
    const RecordFile own(name, recordLength);
    return read(own);
}

}  // namespace KeptRecordFiles
