#include "platform/fs/SaveWholeFile.h"

#include "platform/VbError.h"
#include "platform/fs/FileAccess.h"
#include "platform/fs/FileMaking.h"
#include "platform/fs/Paths.h"
#include "platform/fs/WriteFaults.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <cstdio>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace WholeFiles {

namespace {
constexpr int IoError = 57;
const QString Marca = QStringLiteral(".~ledora-");
}  // namespace

QString temporaryName(const QString& path)
{
    return path + Marca + QString::number(QRandomGenerator::global()->bounded(1u << 30), 36) + QStringLiteral(".tmp");
}

bool isTemporaryName(const QString& fileName)
{
    static const QRegularExpression marcado(QStringLiteral("^.+") + QRegularExpression::escape(Marca) +
                                            QStringLiteral("[0-9a-z]{1,6}\\.tmp$"));
    return marcado.match(fileName).hasMatch();
}

Failure reason(int error)
{
    switch (error) {
#ifdef EDQUOT
    case EDQUOT:
#endif
    case ENOSPC:
    case EFBIG: return {VbErrors::DiskFull, QStringLiteral("o disco está cheio")};
    case EACCES:
    case EISDIR:  // a folder in the file's place: no account may write it as a file
    case EPERM:
    case EROFS: return {VbErrors::PermissionDenied, QStringLiteral("permissão de acesso negada")};
    case ENOENT:
    case ENOTDIR: return {VbErrors::PathNotFound, QStringLiteral("a pasta não existe")};
    case ELOOP:
        return {VbErrors::PathFileAccess,
                QStringLiteral("no seu lugar há ligações simbólicas em ciclo, que não levam a nenhum ficheiro")};
    case IsLink: return {VbErrors::PermissionDenied, QStringLiteral("é uma ligação simbólica para outro local")};
    default: return {IoError, QStringLiteral("erro de leitura ou escrita no disco")};
    }
}

Failure fromSystemError(int error, const QString& shown, bool reading)
{
    if (error == EISDIR)
        return {VbErrors::PermissionDenied, QStringLiteral("\"%1\" é uma pasta, não um ficheiro.").arg(shown)};
    if (error == NotRegular)
        return {VbErrors::PathFileAccess,
                QStringLiteral("\"%1\" não é um ficheiro: é um canal, um dispositivo ou um socket.").arg(shown)};
    if (error == IsLink)
        return {
            VbErrors::PermissionDenied,
            (reading
                 ? QStringLiteral("O ficheiro \"%1\" é uma ligação simbólica para outro local, que não leva a um "
                                  "ficheiro que possa ser lido.")
                 : QStringLiteral("O ficheiro \"%1\" é uma ligação simbólica para outro local; por segurança não foi "
                                  "gravado."))
                .arg(shown)};
    const Failure why = reason(error);
    const QString what = reading ? QStringLiteral("Não foi possível ler o ficheiro \"%1\": %2.")
                                 : QStringLiteral("Não foi possível gravar o ficheiro \"%1\": %2.");
    return {why.number, what.arg(shown, why.text)};
}

Failure groupRefused(const QString& shown, unsigned group)
{
    QString name = QString::number(group);
#ifndef Q_OS_WIN
    if (const ::group* g = ::getgrgid(gid_t(group)))
        name = QString::fromLocal8Bit(g->gr_name);
#endif
    return {VbErrors::PermissionDenied,
            QStringLiteral("Não foi possível gravar o ficheiro \"%1\": é do grupo de contas \"%2\", a que esta conta "
                           "não pertence; gravado por esta conta, deixaria de ser desse grupo e as suas contas "
                           "perderiam o acesso. Grave-o numa conta desse grupo.")
                .arg(shown, name)};
}

Failure linkRefused(const QString& shown)
{
    return {
        VbErrors::PermissionDenied,
        QStringLiteral("O ficheiro \"%1\" é uma ligação simbólica para outro local; por segurança não foi substituído.")
            .arg(shown)};
}

namespace {
// Whether this account may write the file at `path` (the system's answer,
// read-only file systems and access lists included); errno says why not.
bool writable(const QString& path)
{
#ifdef Q_OS_WIN
    return _waccess(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()), 2) == 0;
#else
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
#endif
}

// `target` is resolved already.
Failure refusalOf(const QString& target, const QString& shown)
{
    if (isLink(target))
        return linkRefused(shown);
    const FileAccess::Existence e = FileAccess::entry(target);
    if (e.missing())
        return {};
    if (!e.file())
        return e.state == FileAccess::Existence::Folder ? fromSystemError(EISDIR, shown)
                                                        : fromSystemError(e.error, shown);
    // Renaming a new file over it needs only the folder to be writable: the
    // file itself is asked, so another account's file stays its own.
    errno = 0;
    if (!writable(target))
        return fromSystemError(errno ? errno : EACCES, shown);
    return {};
}
}  // namespace

Failure mayReplace(const QString& path, const QString& shown)
{
    return refusalOf(Paths::resolve(path.trimmed()), shown);
}

Failure remove(const QString& path, const QString& shown)
{
    const QString target = Paths::resolve(path.trimmed());
    if (const Failure f = refusalOf(target, shown); f)
        return f;
    errno = 0;
    if (!QFile::remove(target) && !FileAccess::entry(target).missing())
        return fromSystemError(errno ? errno : EIO, shown);
    Paths::noteChange();
    return {};
}

bool mayCreate(const QString& path)
{
    const QString target = Paths::resolve(path.trimmed());
    const qsizetype slash = target.lastIndexOf(u'/');
    return writable(slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : target.left(slash));
}

void shareLikeFolder(int fd, const QString& path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(fd);
    Q_UNUSED(path);
#else
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : path.left(slash);
    struct stat where {};
    struct stat made {};
    if (::stat(QFile::encodeName(folder).constData(), &where) != 0 || !(where.st_mode & S_IWGRP) ||
        ::fstat(fd, &made) != 0)
        return;
    if (made.st_gid != where.st_gid && ::fchown(fd, uid_t(-1), where.st_gid) != 0)
        return;  // a group this account is not in: the file stays as made
    const bool isFolder = S_ISDIR(made.st_mode);
    const mode_t bits = made.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO);
    // A folder's group must also enter it; what is made in it gets its group (setgid) where its parent gives it.
    const mode_t owner = isFolder ? S_IRWXU : S_IRUSR | S_IWUSR;
    const mode_t setgid = isFolder ? (made.st_mode | where.st_mode) & S_ISGID : 0;
    ::fchmod(fd, bits | ((bits & owner) >> 3) | setgid);
#endif
}

Failure takeOver(int fd, const QString& target, const QString& shown)
{
#ifdef Q_OS_WIN
    // Windows keeps no owner's group, and its one bit (read-only) is refused
    // before any save begins (mayReplace): a replaced file was writable.
    Q_UNUSED(fd);
    Q_UNUSED(shown);
    Q_UNUSED(target);
    return {};
#else
    struct stat old {};
    if (::stat(QFile::encodeName(target).constData(), &old) != 0) {
        if (errno != ENOENT)
            return fromSystemError(errno, shown);
        shareLikeFolder(fd, target);
        return {};
    }
    struct stat made {};
    if (::fstat(fd, &made) != 0)
        return fromSystemError(errno, shown);
    // A new file takes this account's primary group, or a setgid folder's:
    // given the old one's group (an owner may give any group it belongs to),
    // so the accounts of a group that shares the folder keep it. The
    // administrator keeps the owner too.
    // Only what differs is changed: a file system that keeps no owners or
    // modes (a memory stick, a network share) shows every file alike.
    const uid_t owner = ::geteuid() == 0 && made.st_uid != old.st_uid ? old.st_uid : uid_t(-1);
    if ((made.st_gid != old.st_gid || owner != uid_t(-1)) && ::fchown(fd, owner, old.st_gid) != 0)
        return groupRefused(shown, old.st_gid);
    // The old bits, whatever this account's umask.
    constexpr mode_t Bits = S_IRWXU | S_IRWXG | S_IRWXO;
    if (::fstat(fd, &made) != 0)
        return fromSystemError(errno, shown);
    if ((made.st_mode & Bits) != (old.st_mode & Bits) && ::fchmod(fd, old.st_mode & Bits) != 0)
        return fromSystemError(errno, shown);
    return {};
#endif
}

bool isLink(const QString& path)
{
    const QFileInfo fi(path);
    return fi.isSymbolicLink() || fi.isJunction();
}

QByteArray readAtMost(QFile& file, qint64 limit)
{
    constexpr qint64 Bloco = qint64(1) << 16;
    QByteArray bytes;
    while (bytes.size() <= limit) {
        const QByteArray parte = file.read(std::min(Bloco, limit + 1 - bytes.size()));
        if (parte.isEmpty())
            break;
        bytes += parte;
    }
    return bytes;
}

bool syncToDisk(QFile& file)
{
    if (!file.isOpen() || !file.flush())
        return false;
    if (WriteFaults::syncFails()) {
        errno = ENOSPC;
        return false;
    }
#ifdef Q_OS_WIN
    return FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()))) != 0;
#else
    int rc;
    do {
        rc = ::fsync(file.handle());
    } while (rc == -1 && errno == EINTR);
    return rc == 0;
#endif
}

Failure renameOver(const QString& from, const QString& to, const QString& shown)
{
    if (isLink(to))
        return linkRefused(shown);
    WriteFaults::beforeRename();
#ifdef Q_OS_WIN
    const std::wstring a = QDir::toNativeSeparators(from).toStdWString();
    const std::wstring b = QDir::toNativeSeparators(to).toStdWString();
    if (!MoveFileExW(a.c_str(), b.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD e = GetLastError();
        return fromSystemError(e == ERROR_DISK_FULL ? ENOSPC : e == ERROR_ACCESS_DENIED ? EACCES
                               : e == ERROR_PATH_NOT_FOUND ? ENOENT : EIO, shown);
    }
#else
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return fromSystemError(errno, shown);
#endif
    Paths::noteChange();  // `to` is another file now
    return {};
}

}  // namespace WholeFiles

namespace {
// An existing file of any letter case keeps its name; a new one gets the name
// as the caller spelled it, in the existing folder of any case.
QString targetOf(const QString& path)
{
    const QString resolved = Paths::resolve(path);
    if (FileAccess::entry(resolved).there() || QFileInfo(resolved).isSymbolicLink())
        return resolved;
    const QString normal = Paths::normalized(path);
    const qsizetype slash = normal.lastIndexOf(u'/');
    if (slash < 0)
        return normal;
    return Paths::resolve(normal.left(slash)) + normal.mid(slash);
}
}  // namespace

WholeFileWriter::WholeFileWriter(const QString& path) : m_shown(path), m_target(targetOf(path.trimmed()))
{
    if (const Failure f = WholeFiles::refusalOf(m_target, m_shown); f) {
        fail(f);
        return;
    }
    // Made with the ordinary permissions of a new file; one that replaces a
    // file is then given what that file gave the other accounts (takeOver).
    // Created new and exclusively: a name that exists, a planted link
    // included, is never opened; another name is drawn.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = WholeFiles::temporaryName(m_target);
        errno = 0;
        if (FileMaking::open(m_temp, name, FileMaking::Need::New, nullptr, FileMaking::Share::LikeFolder,
                             QIODevice::Unbuffered)) {
            m_tempName = name;
            m_created = true;
            if (const Failure f = WholeFiles::takeOver(m_temp.handle(), m_target, m_shown); f)
                fail(f);
            return;
        }
        const int error = errno;
        if (error != EEXIST && error != WholeFiles::IsLink && FileAccess::entry(name).missing()) {
            fail(WholeFiles::fromSystemError(error ? error : EIO, m_shown));
            return;
        }
    }
    fail(WholeFiles::fromSystemError(EEXIST, m_shown));
}

WholeFileWriter::~WholeFileWriter()
{
    if (m_created && !m_done) {
        m_temp.close();
        QFile::remove(m_tempName);
    }
}

void WholeFileWriter::fail(const Failure& f)
{
    if (!m_failure)
        m_failure = f;
}

bool WholeFileWriter::write(QByteArrayView bytes)
{
    if (m_failure)
        return false;
    qsizetype done = 0;
    while (done < bytes.size()) {
        errno = 0;
        const qint64 put = m_temp.write(bytes.data() + done, bytes.size() - done);
        if (put <= 0) {
            fail(WholeFiles::fromSystemError(errno ? errno : EIO, m_shown));
            return false;
        }
        done += put;
    }
    return true;
}

Failure WholeFileWriter::commit()
{
    if (m_done)
        return m_failure;
    m_done = true;
    if (!m_failure && WriteFaults::wholeFileSaveFails())
        fail(WholeFiles::fromSystemError(ENOSPC, m_shown));
    if (!m_failure) {
        errno = 0;
        if (!WholeFiles::syncToDisk(m_temp))
            fail(WholeFiles::fromSystemError(errno ? errno : EIO, m_shown));
    }
    if (m_temp.isOpen()) {
        // A network file system may report a lost write only when the file is closed.
        const bool earlier = m_temp.error() != QFileDevice::NoError;
        errno = 0;
        m_temp.close();
        if (!earlier && m_temp.error() != QFileDevice::NoError)
            fail(WholeFiles::fromSystemError(errno ? errno : EIO, m_shown));
    }
    if (!m_failure)
        fail(WholeFiles::renameOver(m_tempName, m_target, m_shown));
    if (m_failure && m_created)
        QFile::remove(m_tempName);
    return m_failure;
}

Failure saveWholeFile(const QString& path, QByteArrayView bytes)
{
    WholeFileWriter out(path);
    out.write(bytes);
    return out.commit();
}
