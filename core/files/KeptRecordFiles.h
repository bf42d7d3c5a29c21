#pragma once
// Record files kept open for the lookups that read one record at a time, many
// times over (a member's collector, a category's name): opening the file by
// name is most of the cost of such a read, and even one stat of the name per
// read doubles it. Each thread keeps its own, one per name and record length.
//
// The read itself is the usual positioned read on the open file, so what
// another workstation writes into the file is read at once, as before. Whether
// the name still leads to the file held (the current folder changed, or the
// file was replaced, removed or made since) is looked at again, by one stat of
// the name, only
//  - when this program changed where a name leads since the last look
//    (Paths::changes(): a folder change, a file made, a whole file saved), so
//    its own saves are read at once; and
//  - when the recheck interval (a second) has passed since the last look, so a
//    file another workstation replaced is read within that second, the
//    resolution at which the member search sees other workstations' changes.
// Neither needs a system call: the count is in memory and the clock is read
// without entering the kernel. A file whose read failed is dropped, so the
// next lookup opens it afresh as a lookup always did.
#include "core/files/RecordFile.h"

#include <QString>
#include <chrono>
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

// How long a kept file is read without looking at its name again (a second);
// tests shorten it instead of waiting. Returns the interval it replaces.
std::chrono::milliseconds setRecheckInterval(std::chrono::milliseconds interval);

template <class F> auto with(const QString& name, int recordLength, F&& read)
{
    if (RecordFile* kept = find(name, recordLength)) {
        try {
            auto result = read(std::as_const(*kept));
            if (kept->error())
                drop(name, recordLength);
            return result;
        } catch (...) {
            drop(name, recordLength);  // a file that could not be read is opened afresh next time
            throw;
        }
    }
    const RecordFile own(name, recordLength);
    return read(own);
}

}  // namespace KeptRecordFiles
