/*
 * Opens files for writing, makes folders, copies files and keeps temporary folders, refusing a
 * link at the name being opened or made. The helpers for each system do one attempt and report an
 * error number; open(), makeFolder() and TemporaryFolder decide from it whether to try again,
 * because other workstations can make or remove the same names meanwhile. copy() makes its target
 * through open(), while both kinds of folder go through makeOne(). Sharing with the folder's group
 * is applied only to what was just made, so entries already there keep their rights.
 */
#include "platform/fs/FileMaking.h"

#include "platform/fs/FileAccess.h"
#include "platform/fs/Paths.h"
#include "platform/fs/SaveWholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace FileMaking {

namespace {

#ifdef Q_OS_WIN
const wchar_t* wide(const QString& path) { return reinterpret_cast<const wchar_t*>(path.utf16()); }
bool linkAt(const QString& path) { return WholeFiles::isLink(path); }
int openOnce(const QString& path, bool create, Share)
{
    if (linkAt(path)) {
        errno = WholeFiles::IsLink;
        return -1;
    }
    int fd = -1;
    const int flags = _O_RDWR | _O_BINARY | _O_NOINHERIT | (create ? _O_CREAT | _O_EXCL : 0);
    if (const errno_t e = _wsopen_s(&fd, wide(path), flags, _SH_DENYNO, _S_IREAD | _S_IWRITE); e != 0)
        errno = e;
    return fd;
}
qint64 writeSome(int fd, const char* from, qint64 count)
{
    return _write(fd, from, unsigned(std::min<qint64>(count, 1 << 30)));
}
int closeFd(int fd) { return _close(fd); }
void removeFile(const QString& path) { _wunlink(wide(path)); }
// 0, or why the folder could not be made (EEXIST when the name is taken).
int makeOne(const QString& path, Share)
{
    if (QDir().mkdir(path))
        return 0;
    // QDir::mkdir tells only success or failure, so the reason is worked out afterwards. linkAt is
    // asked as well because a link that leads nowhere can look missing to entry().
    return FileAccess::entry(path).there() || linkAt(path) ? EEXIST : EACCES;
}
#else
bool linkAt(const QString& path)
{
    // lstat looks at the link itself, so a link whose target is gone is still found.
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}
int openOnce(const QString& path, bool create, Share share)
{
    // O_EXCL makes creation fail on a name already taken, which is how open() knows that the file
    // it got is new.
    const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT | O_EXCL : 0);
    const int fd = FileAccess::openWithoutWaiting(path, flags, share == Share::Private ? 0600 : 0666);
    // A link shows as ELOOP when opening and as EEXIST when creating, and both become IsLink. A
    // plain file keeps EEXIST, which open() needs in order to try again.
    if (fd < 0 && (errno == ELOOP || errno == EEXIST) && linkAt(path))
        errno = WholeFiles::IsLink;
    return fd;
}
qint64 writeSome(int fd, const char* from, qint64 count)
{
    qint64 put;
    do {
        put = ::write(fd, from, size_t(count));
    } while (put < 0 && errno == EINTR);
    return put;
}
int closeFd(int fd) { return ::close(fd); }
void removeFile(const QString& path) { ::unlink(QFile::encodeName(path).constData()); }
int makeOne(const QString& path, Share share)
{
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), share == Share::Private ? 0700 : 0777) != 0)
        return errno;
    if (share == Share::LikeFolder) {
        // Looked at through the folder just made, never through a link put there since.
        const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // The folder counts as made even when it cannot be opened here; only the sharing is then
        // left out.
        if (fd >= 0) {
            WholeFiles::shareLikeFolder(fd, path);
            ::close(fd);
        }
    }
    return 0;
}
#endif

// A number below 2^30 in base 36 has one to six characters, as 36^6 is over two thousand million.
QString randomPart() { return QString::number(QRandomGenerator::global()->bounded(1u << 30), 36); }

// An empty folder adds no separator, which would turn a relative name into one at the root; "/"
// and "tmp" give "/tmp", not "//tmp".
QString joined(const QString& folder, const QString& part)
{
    return folder.isEmpty() || folder.endsWith(u'/') ? folder + part : folder + u'/' + part;
}

Failure folderRefused(const QString& shown, int error)
{
    const QString why = error == EEXIST ? QStringLiteral("há no seu lugar um ficheiro que não é uma pasta")
                                        : WholeFiles::reason(error).text;
    return {error == EEXIST ? VbErrors::PathFileAccess : WholeFiles::reason(error).number,
            QStringLiteral("Não foi possível criar a pasta \"%1\": %2.").arg(shown, why)};
}

}  // namespace

int open(const QString& path, Need need, bool* made, Share share)
{
    if (made)
        *made = false;
    // A file that appears or goes between two tries (another workstation) is tried again, a few times.
    for (int attempt = 0; attempt < 8; ++attempt) {
        // OrCreate goes on to create only after ENOENT; another error, such as no permission, is
        // returned at once.
        if (need != Need::New) {
            const int fd = openOnce(path, false, share);
            if (fd >= 0 || errno != ENOENT || need == Need::Existing)
                return fd;
        }
        const int fd = openOnce(path, true, share);
        if (fd >= 0) {
            if (share == Share::LikeFolder)
                WholeFiles::shareLikeFolder(fd, path);
            if (made)
                *made = true;
            return fd;
        }
        // With OrCreate, EEXIST means that someone made the file after the first try found none.
        // The next round opens theirs, and `made` stays false.
        if (errno != EEXIST || need == Need::New)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

bool open(QFile& file, const QString& path, Need need, bool* made, Share share, QIODevice::OpenMode extra)
{
    const int fd = open(path, need, made, share);
    if (fd < 0)
        return false;
    // Once this succeeds, closing `file` closes the descriptor; when it fails, the descriptor is
    // still ours to close.
    if (!file.open(fd, QIODevice::ReadWrite | extra, QFileDevice::AutoCloseHandle)) {
        closeFd(fd);
        errno = EIO;
        return false;
    }
    return true;
}

Failure makeFolder(const QString& base, const QString& relative, const QString& shown, Share share, QStringList* made)
{
    QString current = Paths::normalized(base);
    QStringList parts = Paths::split(relative);
    if (current.isEmpty()) {
        // A path as the user gave it: what is there is taken as it is.
        const QString whole = QDir::cleanPath(Paths::normalized(relative));
        // Climbs to the nearest entry that is there, collecting the missing names in order. If
        // only /data exists, /data/a/b leaves `there` at /data and `missing` as a, b.
        QString there = whole;
        QStringList missing;
        while (FileAccess::entry(there).missing()) {
            if (linkAt(there))
                return folderRefused(shown, WholeFiles::IsLink);  // it leads nowhere: made, it would be elsewhere
            const QFileInfo at(there);
            missing.prepend(at.fileName());
            // The top of a path is its own parent, so a missing one would keep the loop going for
            // ever.
            if (at.path() == there)
                break;
            there = at.path();
        }
        if (missing.isEmpty())
            return FileAccess::entry(whole).folder() ? Failure{} : folderRefused(shown, EEXIST);
        current = there;
        parts = missing;
    }
    for (const QString& part : parts) {
        const QString next = joined(current, part);
        // EEXIST from makeOne means that the name was taken after the look below, perhaps by
        // another workstation making the same folder. It is looked at again, and the fourth such
        // failure is final.
        for (int attempt = 0;; ++attempt) {
            // Tested before entry(), which follows links and would report a link to a folder as a
            // folder.
            if (linkAt(next))
                return folderRefused(shown, WholeFiles::IsLink);
            const FileAccess::Existence e = FileAccess::entry(next);
            if (e.folder())
                break;
            if (e.there())
                return folderRefused(
                    shown,
                    e.state == FileAccess::Existence::Unusable && e.error != WholeFiles::NotRegular ? e.error : EEXIST);
            const int error = makeOne(next, share);
            if (error == 0) {
                // A failure at a later part does not undo the folders made before it, so `made` is
                // right for the caller even then.
                if (made)
                    made->append(next);
                Paths::noteChange();
                break;
            }
            if (error != EEXIST || attempt == 3)
                return folderRefused(shown, error);
        }
        current = next;
    }
    return {};
}

Failure copy(const QString& from, const QString& fromShown, const QString& to, const QString& toShown)
{
    // The source is opened first, so one that cannot be read leaves no empty target behind.
    const int in = FileAccess::openForReading(from);
    if (in < 0)
        return WholeFiles::fromSystemError(errno, fromShown, true);
    const int out = open(to, Need::New);
    if (out < 0) {
        const int error = errno;
        closeFd(in);
        return WholeFiles::fromSystemError(error, toShown);
    }
    Failure f;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 got = FileAccess::readSome(in, buffer.data(), buffer.size());
        if (got < 0) {
            f = WholeFiles::fromSystemError(errno, fromShown, true);
            break;
        }
        if (got == 0)
            break;
        // A write may take only part of the block. If 400000 of 1048576 bytes go out, the next
        // call starts at byte 400000 with the 648576 left.
        for (qint64 done = 0; done < got && !f;) {
            // A write that returns 0 sets no error number. Clearing errno keeps an old value from
            // being reported, and EIO stands in.
            errno = 0;
            const qint64 put = writeSome(out, buffer.constData() + done, got - done);
            if (put <= 0)
                f = WholeFiles::fromSystemError(errno ? errno : EIO, toShown);
            else
                done += put;
        }
        if (f)
            break;
    }
    closeFd(in);
    errno = 0;
    // Some systems report a failed write only at the close, so its result counts. closeFd comes
    // first in the condition so that the file is closed even after an earlier failure.
    if (closeFd(out) != 0 && !f)
        f = WholeFiles::fromSystemError(errno ? errno : EIO, toShown);
    // Comes after the close because Windows does not delete a file held open this way. A target
    // name that was already taken returned earlier and is left alone.
    if (f)
        removeFile(to);
    return f;
}

TemporaryFolder::TemporaryFolder(const QString& in, const QString& prefix)
{
    // Only a taken name is worth another random one; other errors would come back each time.
    // Afterwards either m_path or m_error is set, not both.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = joined(in, prefix + randomPart());
        const int error = makeOne(name, Share::LikeFolder);
        if (error == 0) {
            m_path = name;
            return;
        }
        if (error != EEXIST) {
            m_error = error;
            return;
        }
    }
    m_error = EEXIST;
}

TemporaryFolder::~TemporaryFolder()
{
    // An empty path would make QDir mean the current folder, and its content would be removed.
    if (!m_path.isEmpty())
        QDir(m_path).removeRecursively();
}

}  // namespace FileMaking
