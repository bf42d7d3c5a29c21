#pragma once
// An exclusive operating-system lock on a byte range of an open file. It is
// never waited for: tryLock() takes it at once or reports that another holder
// has it, so a peer that hangs while holding a lock cannot hang its takers.
//
// The lock belongs to the open file, not to the process: open-file-description
// locks on Linux (closing another descriptor of the same file in this process
// leaves it alone, and two descriptors of one process exclude each other, as
// two processes do), LockFileEx on Windows. The range may lie past the end of
// the file. The operating system drops the lock when its holder dies.
#include <QtGlobal>

class QFile;

class FileLock {
public:
    // Locks nothing yet.
    FileLock(QFile& file, qint64 start, qint64 length);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock without waiting; false when another holder has it (or the
    // file system cannot lock).
    bool tryLock();
    void unlock();
    // Whether another holder has the range now, without taking it. False when
    // locks are ignored for tests.
    bool heldElsewhere();
    bool locked() const { return m_locked; }

    // For tests: from here on every lock "is taken" without excluding anyone,
    // as on a shared folder whose server ignores locks; false restores them.
    static void setIgnoredForTests(bool ignored);

private:
    QFile& m_file;
    qint64 m_start;
    qint64 m_length;
    bool m_locked = false;
};
