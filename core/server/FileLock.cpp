#include "core/server/FileLock.h"

#include <QFile>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>

namespace {
HANDLE osHandle(QFile& f) { return reinterpret_cast<HANDLE>(_get_osfhandle(f.handle())); }
}

FileLock::FileLock(QFile& file) : m_file(file)
{
    OVERLAPPED at {};
    m_locked = LockFileEx(osHandle(file), LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &at) != 0;
}

FileLock::~FileLock()
{
    if (!m_locked)
        return;
    OVERLAPPED at {};
    UnlockFileEx(osHandle(m_file), 0, MAXDWORD, MAXDWORD, &at);
}
#else
#include <cerrno>
#include <fcntl.h>

namespace {
bool setLock(int fd, short type)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;  // the whole file, however long it grows
    int rc;
    do {
        rc = ::fcntl(fd, type == F_UNLCK ? F_SETLK : F_SETLKW, &fl);
    } while (rc == -1 && errno == EINTR);
    return rc == 0;
}
}  // namespace

FileLock::FileLock(QFile& file) : m_file(file) { m_locked = file.handle() >= 0 && setLock(file.handle(), F_WRLCK); }

FileLock::~FileLock()
{
    if (m_locked)
        setLock(m_file.handle(), F_UNLCK);
}
#endif
