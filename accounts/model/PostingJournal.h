#pragma once
// A change that writes records into several files lands whole or not at all.
//
//   plan every write (add)  ->  journal saved and synced  ->  records written
//   and synced  ->  journal removed
//
// The journal ("posting.journal" in the data folder) holds every planned
// record write. It is saved whole (a new file renamed over, synced with its
// folder) before the first record write, so a journal that exists is always
// complete. A record write that fails puts back what was written so far (the
// old bytes, appended records cut off) and removes the journal: the change is
// absent. A process that stops part-way leaves the journal behind; recover(),
// run under the shared-workstation lock by the next change or the next start,
// writes it all again (the writes are final bytes, so writing them twice is
// harmless) and removes it: the change is whole. A journal that does not read
// back whole (damaged) is dropped, as no record write follows an unsaved one.
//
// The records end byte-identical to writing them without the journal.
// A batch of changes (the postings of a bank return run) plans each change
// against the writes planned before it (planned, plannedEnd) and lands the
// batch with one journal and one sync of each file: each change in it is
// whole or absent with the others.
// Only one change may run at a time: callers hold the shared-workstation lock,
// and every writer of the files a journal names recovers before it writes.
#include "platform/Failure.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class RecordFile;

class PostingJournal {
public:
    static inline const QString fileName = QStringLiteral("posting.journal");

    // One planned write: `bytes` (at most one record) at the start of record
    // `record` of `file` (a data file name, any letter case).
    struct Write {
        QString file;
        int recordLength = 0;
        qint64 record = 0;
        QByteArray bytes;
    };

    // `base`: the batch this change is planned after; its writes are read
    // through planned() and plannedEnd(), never written by this journal.
    explicit PostingJournal(const PostingJournal* base = nullptr) : m_base(base) {}

    void add(const QString& file, int recordLength, qint64 record, const QByteArray& bytes);
    const std::vector<Write>& writes() const { return m_writes; }
    // Takes the writes of `other` after its own.
    void append(const PostingJournal& other);

    // The bytes last planned for record `record` of `file` (here, else in
    // the base), none when no write plans it.
    std::optional<QByteArray> planned(const QString& file, qint64 record) const;
    // The highest record of `file` a write plans; 0 for none.
    qint64 plannedEnd(const QString& file) const;
    // Record `record` of `f` (the data file `file`), the record count and
    // the record to append at, as they will stand once the planned writes land.
    QByteArray read(const RecordFile& f, const QString& file, qint64 record) const;
    qint64 recordCount(const RecordFile& f, const QString& file) const;
    qint32 nextFree(const RecordFile& f, const QString& file) const;

    // The first of `files` (data file names) that is there and can only be
    // read, told; empty when every one can be written. A missing file is made
    // by the writes. run() checks its own files so; a batch that lands in
    // several journals checks all of them before its first.
    [[nodiscard]] static Failure checkWritable(const QStringList& files);

    // Journal, writes, removal. On failure the reason comes back, and the
    // planned writes are either all undone (the usual case) or, when even the
    // undo failed, left for recover() to complete; `completedLater` tells which.
    [[nodiscard]] Failure run(bool* completedLater = nullptr) const;

    // True when a journal was left behind.
    static bool pending();
    // Completes a journal left behind and removes it; drops a damaged one.
    // Only with the shared-workstation lock held. `replayed` tells whether a
    // journal was written again.
    [[nodiscard]] static Failure recover(bool* replayed = nullptr);

private:
    struct Indice {
        QHash<qint64, size_t> ultima;  // record -> its last planned write
        qint64 fim = 0;
    };
    const PostingJournal* m_base = nullptr;
    std::vector<Write> m_writes;
    QHash<QString, Indice> m_indice;  // by the file name in lower case
};
