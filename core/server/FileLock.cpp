/*
 * Takes, frees and probes an exclusive lock on a byte range of an open QFile, with LockFileEx on
 * Windows and open-file-description locks through fcntl elsewhere. Both versions share m_locked,
 * which makes a repeated tryLock() or unlock() harmless, and the destructor frees what is still
 * held. A process-wide test switch makes tryLock() succeed without asking the system.
 */
#include "core/server/FileLock.h"

#include <QFile>

namespace {

bool g_ignorados = false;

}  // namespace

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>

namespace {

HANDLE osHandle(QFile& f) { return reinterpret_cast<HANDLE>(_get_osfhandle(f.handle())); }

// Splits the 64-bit start into the two 32-bit halves Windows takes: 2^32 + 5 becomes Offset 5 and
// OffsetHigh 1.
OVERLAPPED at(qint64 start)
{
    OVERLAPPED o{};
    o.Offset = DWORD(quint64(start) & 0xFFFFFFFFu);
    o.OffsetHigh = DWORD(quint64(start) >> 32);
    return o;
}

}  // namespace

bool FileLock::tryLock()
{
    if (m_locked)
        return true;
    if (g_ignorados)
        return m_locked = true;
    if (m_file.handle() < 0)
        return false;
    // Without LOCKFILE_FAIL_IMMEDIATELY the call would wait for the other holder.
    OVERLAPPED o = at(m_start);
    m_locked = LockFileEx(osHandle(m_file), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                          DWORD(quint64(m_length) & 0xFFFFFFFFu), DWORD(quint64(m_length) >> 32), &o) != 0;
    return m_locked;
}

void FileLock::unlock()
{
    if (!m_locked)
        return;
    OVERLAPPED o = at(m_start);
    UnlockFileEx(osHandle(m_file), 0, DWORD(quint64(m_length) & 0xFFFFFFFFu), DWORD(quint64(m_length) >> 32), &o);
    m_locked = false;
}

// Probes with a shared lock, which an exclusive holder makes fail, and drops it at once when
// granted. A lock call that fails for another reason also reads as held.
bool FileLock::heldElsewhere()
{
    if (g_ignorados || m_locked || m_file.handle() < 0)
        return false;
    OVERLAPPED o = at(m_start);
    if (!LockFileEx(osHandle(m_file), LOCKFILE_FAIL_IMMEDIATELY, 0, DWORD(quint64(m_length) & 0xFFFFFFFFu),
                    DWORD(quint64(m_length) >> 32), &o))
        return true;
    UnlockFileEx(osHandle(m_file), 0, DWORD(quint64(m_length) & 0xFFFFFFFFu), DWORD(quint64(m_length) >> 32), &o);
    return false;
}
#else
#include <cerrno>
#include <fcntl.h>

#ifndef F_OFD_SETLK
#error "FileLock needs open-file-description locks (F_OFD_SETLK): per-process locks would be dropped by any close"
#endif

namespace {

// An open-file-description lock request `command` (F_OFD_SETLK, F_OFD_GETLK)
// of `fl.l_type` on the range; true when the system answered.
bool fcntlLock(int fd, int command, struct flock& fl)
{
    int rc;
    // A signal can interrupt the call before it answers; that is no refusal, so it is asked again.
    do {
        rc = ::fcntl(fd, command, &fl);
    } while (rc == -1 && errno == EINTR);
    return rc == 0;
}

struct flock range(short type, qint64 start, qint64 length)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    fl.l_pid = 0;  // required for open-file-description locks
    return fl;
}

bool setLock(int fd, short type, qint64 start, qint64 length)
{
    struct flock fl = range(type, start, length);
    return fcntlLock(fd, F_OFD_SETLK, fl);
}

}  // namespace

bool FileLock::tryLock()
{
    if (!m_locked)
        m_locked = g_ignorados || (m_file.handle() >= 0 && setLock(m_file.handle(), F_WRLCK, m_start, m_length));
    return m_locked;
}

void FileLock::unlock()
{
    if (m_locked)
        setLock(m_file.handle(), F_UNLCK, m_start, m_length);
    m_locked = false;
}

bool FileLock::heldElsewhere()
{
    if (g_ignorados || m_locked || m_file.handle() < 0)
        return false;
    // F_OFD_GETLK takes nothing: it overwrites `fl` with a conflicting lock, or sets l_type to
    // F_UNLCK when the range is free. A failed query reads as not held.
    struct flock fl = range(F_WRLCK, m_start, m_length);
    return fcntlLock(m_file.handle(), F_OFD_GETLK, fl) && fl.l_type != F_UNLCK;
}
#endif

FileLock::FileLock(QFile& file, qint64 start, qint64 length) : m_file(file), m_start(start), m_length(length) {}

// Uses m_file, held by reference, so the QFile must outlive the lock; an owner of both declares
// the file first, as Posse does.
FileLock::~FileLock() { unlock(); }

void FileLock::setIgnoredForTests(bool ignored) { g_ignorados = ignored; }
