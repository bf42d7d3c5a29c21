/*
 * Tells what a path names and reads whole files, with one set of small helpers for Windows and
 * another for POSIX systems. entry() asks for the entry's status and answer() turns the error
 * number into a state; of() adds a trial open, and read() goes through entry() and fileOrRaise()
 * before its loop of readSome(). Low-level failures travel as errno until raise() or
 * Existence::failure() words them, so errno has to be used or copied before another call can
 * change it. The observer pointer is the one state shared between calls.
 */
#include "platform/fs/FileAccess.h"

#include "platform/fs/SaveWholeFile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <sys/types.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace FileAccess {

namespace {

#ifdef Q_OS_WIN
const wchar_t* wide(const QString& path) { return reinterpret_cast<const wchar_t*>(path.utf16()); }
// The system's answer for the entry: 0, or its error number; `folder` when it is one.
int statEntry(const QString& path, bool& folder)
{
    struct _stat64 st;
    if (_wstat64(wide(path), &st) != 0)
        return errno;
    folder = (st.st_mode & _S_IFDIR) != 0;
    if (!folder && (st.st_mode & _S_IFREG) == 0)
        return WholeFiles::NotRegular;
    return 0;
}
void closeFd(int fd) { _close(fd); }
#else
int statEntry(const QString& path, bool& folder)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return errno;
    folder = S_ISDIR(st.st_mode);
    if (!folder && !S_ISREG(st.st_mode))
        return WholeFiles::NotRegular;  // a FIFO, a device or a socket
    return 0;
}
void closeFd(int fd) { ::close(fd); }
#endif

// Only these say that there is no such entry; every other failure is an entry
// that is there and cannot be reached.
bool noSuchEntry(int error) { return error == ENOENT || error == ENOTDIR; }

void (*observed)(const QString&) = nullptr;

void observe(const QString& path)
{
    if (observed)
        observed(path);
}

[[noreturn]] void raise(int error, const QString& shown)
{
    throw RaisedFailure(WholeFiles::fromSystemError(error, shown, true));
}

// The error decides first, so `folder` counts only when `error` is 0: ENOENT gives Missing, EACCES
// gives Unusable with EACCES kept for the message.
Existence answer(int error, bool folder)
{
    if (error)
        return noSuchEntry(error) ? Existence{} : Existence{Existence::Unusable, error};
    return {folder ? Existence::Folder : Existence::File, 0};
}

}  // namespace

#ifndef Q_OS_WIN
int openWithoutWaiting(const QString& path, int flags, int mode)
{
    // O_NONBLOCK lets a FIFO open for reading at once with no writer, and O_NOCTTY keeps a
    // terminal from becoming the process's controlling one.
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_NONBLOCK | O_NOCTTY, mode);
    if (fd < 0)
        return fd;
    struct stat st;
    // The type is asked of the open descriptor, not of the path, so the entry judged is the entry
    // opened.
    if (::fstat(fd, &st) != 0 || (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))) {
        ::close(fd);
        // Set after the close, which may itself change errno.
        errno = WholeFiles::NotRegular;
        return -1;
    }
    // Reads of a regular file wait for the disk as they always did.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}
#endif

Failure Existence::failure(const QString& shown) const
{
    switch (state) {
    case Folder: return WholeFiles::fromSystemError(EISDIR, shown, true);
    case Unusable: return WholeFiles::fromSystemError(error, shown, true);
    default: return {};
    }
}

Failure missing(const QString& shown) { return {53, QStringLiteral("O ficheiro \"%1\" não existe.").arg(shown)}; }

void setObserver(void (*observer)(const QString& path)) { observed = observer; }

Existence entry(const QString& path)
{
    if (path.isEmpty())
        return {};
    // Told before the system is asked, so missing paths are observed too; an empty path is not.
    observe(path);
    bool folder = false;
    const int error = statEntry(path, folder);
    return answer(error, folder);
}

Existence of(const QString& path)
{
    Existence e = entry(path);
    if (e.state != Existence::File)
        return e;
    // The status of a file can be had without permission to read it, so only a real open shows
    // that a mode 000 file is Unusable. If the file went in between, ENOENT makes the answer
    // Missing.
    const int fd = openForReading(path);
    if (fd < 0)
        return answer(errno, false);
    closeFd(fd);
    return e;
}

#ifdef Q_OS_WIN
int openForReading(const QString& path)
{
    int fd = -1;
    if (const errno_t e = _wsopen_s(&fd, wide(path), _O_RDONLY | _O_BINARY | _O_NOINHERIT, _SH_DENYNO, _S_IREAD);
        e != 0)
        errno = e;
    return fd;
}
qint64 readSome(int fd, char* into, qint64 count)
{
    // _read takes an unsigned count, so a larger request is cut to 1 GiB; callers must expect
    // fewer bytes than they asked for.
    return _read(fd, into, unsigned(std::min<qint64>(count, 1 << 30)));
}
#else
int openForReading(const QString& path) { return openWithoutWaiting(path, O_RDONLY | O_CLOEXEC); }
qint64 readSome(int fd, char* into, qint64 count)
{
    qint64 got;
    do {
        got = ::read(fd, into, size_t(count));
    } while (got < 0 && errno == EINTR);
    return got;
}
#endif

bool fileOrRaise(const Existence& e, const QString& shown)
{
    // A missing file has an empty failure, so it gets past this test and gives false instead of
    // raising.
    if (const Failure f = e.failure(shown); f)
        throw RaisedFailure(f);
    return e.file();
}

Content read(const QString& path, const QString& shown, qint64 limit)
{
    Content c;
    if (!fileOrRaise(entry(path), shown))
        return c;
    const int fd = openForReading(path);
    if (fd < 0) {
        if (noSuchEntry(errno))
            return c;  // gone since it was looked at
        raise(errno, shown);
    }
    // Set once the open succeeds, so an empty file differs from a missing one though both have no
    // bytes.
    c.existed = true;
    constexpr qint64 Block = qint64(1) << 16;
    while (c.bytes.size() <= limit) {
        const qint64 before = c.bytes.size();
        // The last block is cut to end at `limit` + 1. With a limit of 100000 and full reads, the
        // blocks are 65536 and 34465 bytes, and the size of 100001 then ends the loop.
        const qint64 want = std::min(Block, limit + 1 - before);
        c.bytes.resize(before + want);
        const qint64 got = readSome(fd, c.bytes.data() + before, want);
        if (got < 0) {
            // Copied before closeFd, which could replace the reason the read failed.
            const int error = errno;
            closeFd(fd);
            raise(error, shown);
        }
        c.bytes.resize(before + got);
        if (got == 0)
            break;
    }
    closeFd(fd);
    return c;
}

}  // namespace FileAccess
