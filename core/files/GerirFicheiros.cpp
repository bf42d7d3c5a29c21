/*
 * Works out, tests, searches and creates paths on disk, and packs the current folder's data files
 * into an archive. Paths from callers are first made uniform through Paths, and access, creation
 * and zipping are left to FileAccess, FileMaking and ComponenteZip, so this layer mostly decides
 * what a result means. Some functions report failure as an empty or zero value and others raise;
 * the two smaller namespaces at the end hold raising variants over the same helpers. Functions
 * that take a QString& complete the caller's own text with a final separator or drive root. The
 * temporary and system folders are built on the data folder, which is made on first use.
 */
#include "core/files/GerirFicheiros.h"

#include "platform/VbError.h"
#include "platform/fs/FileAccess.h"
#include "platform/fs/FileMaking.h"
#include "platform/fs/Paths.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"
#include "platform/ui/BusyPointer.h"
#include "platform/zip/ComponenteZip.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QStorageInfo>
#include <cerrno>
#include <deque>

#ifdef Q_OS_WIN
#define NOMINMAX
#include <windows.h>
#else
#include <sys/statvfs.h>
#endif

namespace GerirFicheiros {

namespace {

bool isSeparator(QChar c) { return c == u'/' || c == u'\\'; }

// Gives -1 only when neither separator occurs, as the larger of the two positions wins: in
// "C:\a/b" they are 2 and 4, so the result is 4.
qsizetype lastSeparator(const QString& path)
{
    return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
}

// Lets windows repaint during a long search. User input is held back, so a click cannot start
// another operation halfway through this one; without an application object there are no events to
// run.
void keepScreenAlive()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The result of making the folder is ignored, so the path comes back even when creation failed and
// the error appears at the caller's first use of it.
QString ensureFolder(const QString& path, FileMaking::Share share = FileMaking::Share::LikeFolder)
{
    (void)FileMaking::makeFolder({}, path, path, share);
    // Set on each call, not just at creation, so a folder that already existed with wider
    // permissions is narrowed to its owner.
    if (share == FileMaking::Share::Private)
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // absolutePath() gives no final separator here, and callers append names directly to the
    // result.
    return QDir(path).absolutePath() + u'/';
}

}  // namespace

namespace detail {
// Looks at the files of this folder before going down, so a match here wins over one deeper.
// `raise` is handed down unchanged: with it, one subfolder that cannot be listed ends the whole
// search with an error; without it, such a folder just yields nothing.
QString depthFirst(QString& folder, const QString& name, bool raise)
{
    ComBarraFinal(folder);
    const QString dirPath = Paths::resolve(folder);
    const QDir dir(dirPath);
    // Checked before listing, because QDir gives an empty list for a missing folder, which would
    // look the same as a file not found.
    if (raise && !FileAccess::entry(dirPath).folder())
        throw VbError(VbErrors::PathNotFound, QStringLiteral("Caminho não encontrado"));
    // A folder whose entries cannot be listed: an error for the caller who asked for them.
    const QFileInfo self(dirPath);
    if (raise && (!self.isReadable() || !self.isExecutable()))
        throw VbError(VbErrors::PermissionDenied, QStringLiteral("Permissão de acesso negada"));
    // Found paths use "/" whatever separators the caller's folder had.
    for (const QString& e : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return Paths::normalized(folder) + e;
    // Only plain folders are entered: hidden ones (and, on Windows, those with
    // the read-only attribute) and links are not. A folder the user may not
    // write is still searched: programs are installed in such folders.
    QStringList subfolders;
    const QFileInfoList entries = dir.entryInfoList(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& fi : entries) {
        keepScreenAlive();
        if (fi.isHidden() || fi.isSymLink())
            continue;
#ifdef Q_OS_WIN
        if (!fi.isWritable())
            continue;
#endif
        subfolders << fi.fileName();
    }
    for (const QString& sub : subfolders) {
        // A copy of its own for each subfolder, since the call adds a separator to the text it is
        // given.
        QString child = folder + sub;
        const QString found = depthFirst(child, name, raise);
        if (!found.isEmpty())
            return found;
    }
    return {};
}
}  // namespace detail

bool FicheiroExiste(const QString& path)
{
    const QString trimmed = path.trimmed();
    return FileAccess::fileOrRaise(Existencia(trimmed), trimmed);
}

// The resolved path is the one opened, while the trimmed name goes along as the text for messages.
// A blank name gives a default Content without touching the disk.
FileAccess::Content LerFicheiro(const QString& name, qint64 limit)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return {};
    return FileAccess::read(Paths::resolve(trimmed), trimmed, limit);
}

FileAccess::Existence Existencia(const QString& path)
{
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty())
        return {};
    return FileAccess::of(Paths::resolve(trimmed));
}

// Draws a number from 0 to 999998 and relies on Need::New to refuse a name already taken, so there
// is no gap between testing and creating. Any other failure, such as a folder that cannot be
// written, also uses up the 1000 attempts. The file is closed when `made` goes out of scope but
// stays on disk.
QString FicheiroTemporario()
{
    const QString folder = PastaTemporaria();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const quint32 r = QRandomGenerator::global()->bounded(999999u);
        const QString name = folder + QStringLiteral("CRV%1.tmp").arg(r);
        QFile made;
        if (FileMaking::open(made, name, FileMaking::Need::New, nullptr, FileMaking::Share::Private))
            return name;
    }
    return {};
}

qint32 ProximoRegisto(qint64 fileLength, double recordLength)
{
    if (recordLength == 0 || fileLength < 0)
        return 0;
    // With records of 100 bytes, a file of 300 gives 4. Incomplete records fall to the even side:
    // 250 bytes make 3.5 and give 4, 150 make 2.5 and give 2.
    return static_cast<qint32>(Regional::roundHalfEven(static_cast<double>(fileLength) / recordLength + 1));
}

// Keeps the separator, so "dados\x.txt" gives "dados\" and a bare file name gives an empty text.
// NomeDoFicheiro returns the other part, which is empty for a path ending in a separator.
QString PastaDoCaminho(const QString& path)
{
    const qsizetype i = lastSeparator(path);
    return i < 0 ? QString() : path.left(i + 1);
}

QString NomeDoFicheiro(const QString& path)
{
    const qsizetype i = lastSeparator(path);
    return (i < 0 ? path : path.mid(i + 1)).trimmed();
}

QString PastaWindows()
{
    // Made once per run, at the first call; the subfolders built on it are ensured again at every
    // call.
    static const QString folder = ensureFolder(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Ledora"));
    return folder;
}

QString PastaSistema() { return ensureFolder(PastaWindows() + QStringLiteral("system")); }

QString PastaTemporaria() { return ensureFolder(PastaWindows() + QStringLiteral("temp"), FileMaking::Share::Private); }

// Unlike the program's own folders, the result has no final separator and nothing is created.
QString PastaEspecial(qint32 id)
{
    QStandardPaths::StandardLocation loc;
    switch (id) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY: loc = QStandardPaths::DesktopLocation; break;
    case CSIDL_PERSONAL: loc = QStandardPaths::DocumentsLocation; break;
    case CSIDL_APPDATA: loc = QStandardPaths::GenericDataLocation; break;
    default: return {};
    }
    return QStandardPaths::writableLocation(loc);
}

// Surrounding spaces count here, unlike in FicheiroExiste, which trims them.
bool EPasta(const QString& path)
{
    return !path.isEmpty() && QFileInfo(Paths::resolve(path)).isDir();
}

bool EPastaTexto(const QString& path) { return EPasta(path); }

// With base "/dados", completed to "/dados/", the path "/dados/foto/a.jpg" gives "foto/a.jpg". A
// path without the base comes back unchanged, and one holding it further in than the start gives
// an empty text.
QString CaminhoRelativo(const QString& path, QString& base)
{
    ComBarraFinal(base);
    const QString p = Paths::normalized(path), b = Paths::normalized(base);
    const qsizetype at = p.indexOf(b, 0, Qt::CaseInsensitive);
    if (at < 0)
        return path;
    if (at == 0)
        return path.mid(base.size());
    return {};
}

QString ProcurarFicheiroPastas(QString& folder, const QString& name)
{
    // Swallows exceptions of every type, so an empty result means either not found or failed.
    // `folder` keeps the separator added before the failure.
    try {
        return detail::depthFirst(folder, name, false);
    } catch (...) {
        return {};
    }
}

// The queue holds folders still to be read, so a whole level is finished before the next. The test
// is on the end of the full path, and folders can match too: "a.db" also finds "data.db", while
// "/a.db" asks for the whole name.
QString ProcurarFicheiroDisco(const QString& ending, const QString& root)
{
    const WaitCursor busy;
    std::deque<QString> queue{Paths::normalized(root)};
    QString found;
    while (!queue.empty() && found.isEmpty()) {
        const QString folder = queue.front();
        queue.pop_front();
        const QFileInfoList entries = QDir(Paths::resolve(folder))
                                          .entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                                         QDir::System, QDir::NoSort);
        for (const QFileInfo& fi : entries) {
            if (fi.fileName().compare(QStringLiteral("PAGEFILE.SYS"), Qt::CaseInsensitive) == 0)
                continue;
            QString path = folder + u'/' + fi.fileName();
            // Links are not queued, as one pointing back to a parent would keep the search going
            // round.
            if (fi.isDir() && !fi.isSymLink())
                queue.push_back(path);
            if (path.endsWith(Paths::normalized(ending), Qt::CaseInsensitive)) {
                // A root that ends in a separator leaves a double one where the entry's name was
                // joined.
                while (path.contains(QStringLiteral("//")))
                    path.replace(QStringLiteral("//"), QStringLiteral("/"));
                found = path;
                break;
            }
        }
        keepScreenAlive();
    }
    return found;
}

// Changes the caller's text and also returns it. Either separator counts as final, so a second
// call adds nothing; an empty path becomes "/".
QString ComBarraFinal(QString& path)
{
    if (path.isEmpty() || !isSeparator(path.back()))
        path += u'/';
    return path;
}

QString ComBarraFinal2(QString path) { return ComBarraFinal(path); }

// A file that already exists is emptied, not refused.
bool CriarFicheiroVazio(const QString& path)
{
    QFile f;
    return FileMaking::open(f, Paths::resolve(path), FileMaking::Need::OrCreate) && f.resize(0);
}

void Esperar(qint32 ms) { Clock::sleep(ms); }

namespace {
QStorageInfo driveStorage(const QString& driveLetter)
{
#ifdef Q_OS_WIN
    return QStorageInfo(driveLetter.left(1) + QStringLiteral(":/"));
#else
    Q_UNUSED(driveLetter);
    return QStorageInfo(QDir::currentPath());
#endif
}
}  // namespace

// Gives 0 for a drive that cannot be queried as well as for a full one. The figure is what the
// current user may use, which can be less than all free space.
qint64 EspacoLivreBytes(const QString& driveLetter)
{
    const QStorageInfo s = driveStorage(driveLetter);
    return s.isValid() ? s.bytesAvailable() : 0;
}

qint32 EspacoLivreMB(const QString& driveLetter)
{
    // 1048576 is 1024 x 1024. Halves go to the even number, so both 1.5 and 2.5 MB give 2.
    return static_cast<qint32>(Regional::roundHalfEven(EspacoLivreBytes(driveLetter) / 1048576.0));
}

QString NomeDoVolume(QString& drive)
{
    // "C" and "C:" both become "C:\"; longer texts are left as given.
    if (drive.size() == 1)
        drive += QStringLiteral(":\\");
    else if (drive.size() == 2 && drive.endsWith(u':'))
        drive += u'\\';
    // The system's own error code reaches the caller.
    auto failed = [](int code) {
        return VbError(code, QStringLiteral("A system call returned an error code of %1").arg(code));
    };
#ifdef Q_OS_WIN
    wchar_t label[256] = {};
    const std::wstring root = QDir::toNativeSeparators(drive).toStdWString();
    if (!GetVolumeInformationW(root.c_str(), label, 255, nullptr, nullptr, nullptr, nullptr, 0))
        throw failed(int(GetLastError()));
    return QString::fromWCharArray(label);
#else
    // A text of up to three characters with a colon is a drive root, which means nothing on this
    // system, so the current folder's volume stands in for it.
    const QString path = drive.size() <= 3 && drive.contains(u':') ? QDir::currentPath() : Paths::normalized(drive);
    struct statvfs st;
    // Called for its error code alone: QStorageInfo, which supplies the name, reports no system
    // error number.
    if (::statvfs(QFile::encodeName(path).constData(), &st) != 0)
        throw failed(errno);
    return QStorageInfo(path).name();
#endif
}

void CriarPastas(const QString& path)
{
    if (path.isEmpty())
        return;
    const QString target = Paths::normalized(path);
    if (QFileInfo(target).isDir())
        return;
    // A true result from makeFolder means failure.
    if (FileMaking::makeFolder({}, target, target))
        throw VbError(VbErrors::PathNotFound, QStringLiteral("Caminho não encontrado"));
}

// Cuts after the second word, or after the third when " de" or " da" occurs before the cut: "Ana
// Rita Sousa Lima" gives "Ana Rita " and "Rui de Sousa Lima" gives "Rui de Sousa ". The final
// space is kept. The match is on letters, not whole words, so a second name such as "Delfina" also
// moves the cut to the third space.
QString NomeAbreviado(const QString& name)
{
    int spaces = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] != u' ')
            continue;
        ++spaces;
        const QString prefix = name.left(i + 1);
        const bool particle = prefix.contains(QStringLiteral(" de"), Qt::CaseInsensitive) ||
                              prefix.contains(QStringLiteral(" da"), Qt::CaseInsensitive);
        if ((spaces == 2 && !particle) || spaces == 3)
            return prefix;
    }
    return name;
}

QString CopiaSegurancaZip(const QString& zipPath)
{
    const QString folder = PastaDoCaminho(Paths::normalized(zipPath));
    if (!folder.isEmpty() && !EPasta(folder))
        (void)FileMaking::makeFolder({}, folder, folder);
    // Links are left out: one planted in the shared folder must not carry a
    // private file from elsewhere into the copy.
    QStringList files;
    for (const QFileInfo& fi : QDir::current().entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name)) {
        const QString suffix = fi.fileName().section(u'.', -1).toLower();
        // The dot is tested separately because section() returns the whole name when there is
        // none, and a file called "dados" would then pass as a "d" suffix. Only the last suffix
        // counts.
        if (fi.fileName().contains(u'.') && (suffix.startsWith(u'd') || suffix.startsWith(u'i')))
            files << fi.filePath();
    }
    if (files.isEmpty())
        return QStringLiteral("Não há ficheiros de dados para copiar na pasta \"%1\".")
            .arg(QDir::toNativeSeparators(QDir::currentPath()));
    const auto r = ComponenteZip::CompactarZip(zipPath, files);
    return r.ok ? QString() : r.erro;
}

}  // namespace GerirFicheiros

namespace EspacoEmDisco {

namespace {
// Raises where driveStorage's callers would settle for 0, so a size returned from here belongs to
// a volume that is mounted and ready.
QStorageInfo volumeOf(const QString& path)
{
    const QStorageInfo s(QFileInfo(Paths::resolve(path)).absoluteFilePath());
    if (!s.isValid() || !s.isReady())
        throw VbError(VbErrors::PathNotFound, QStringLiteral("Caminho não encontrado"));
    return s;
}
}  // namespace

qint64 EspacoLivre(const QString& path) { return volumeOf(path).bytesAvailable(); }
qint64 TamanhoDisco(const QString& path) { return volumeOf(path).bytesTotal(); }

}  // namespace EspacoEmDisco

namespace ProcurarFicheiro {

// Passes `raise` as true and catches nothing, so here an empty result means the search ran to its
// end without a match.
QString ProcurarFicheiro(QString& folder, const QString& name)
{
    return GerirFicheiros::detail::depthFirst(folder, name, true);
}

QString ComBarraFinal(QString path) { return GerirFicheiros::ComBarraFinal2(std::move(path)); }
bool EPasta(const QString& path) { return GerirFicheiros::EPasta(path); }

}  // namespace ProcurarFicheiro
