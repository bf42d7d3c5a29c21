#pragma once
// An exclusive operating-system lock on an open file, held for the lifetime of
// the object: fcntl record locks on Linux (they also work on network shares),
// LockFileEx on Windows. Other workstations that take the same lock wait.
class QFile;

class FileLock {
public:
    // Waits until the lock is granted; locked() tells whether it was.
    explicit FileLock(QFile& file);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool locked() const { return m_locked; }

private:
    QFile& m_file;
    bool m_locked = false;
};
