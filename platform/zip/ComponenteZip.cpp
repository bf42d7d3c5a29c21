#include "platform/zip/ComponenteZip.h"

#include "platform/fs/FileAccess.h"
#include "platform/fs/FileMaking.h"
#include "platform/fs/Paths.h"
#include "platform/fs/SaveWholeFile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <zip.h>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <unistd.h>
#endif

namespace ComponenteZip {

namespace {

// The component's own error, in Portuguese: the system's reason when it has
// one, otherwise what the component was doing.
QString zipError(zip_error_t* e, const QString& shown)
{
    if (zip_error_system_type(e) == ZIP_ET_SYS && zip_error_code_system(e) != 0)
        return WholeFiles::fromSystemError(zip_error_code_system(e), shown).text;
    QString reason;
    switch (zip_error_code_zip(e)) {
    case ZIP_ER_MEMORY: reason = QStringLiteral("memória insuficiente"); break;
    case ZIP_ER_NOENT: reason = QStringLiteral("o ficheiro não foi encontrado"); break;
    case ZIP_ER_OPEN: reason = QStringLiteral("o ficheiro não pode ser aberto"); break;
    case ZIP_ER_READ: reason = QStringLiteral("erro de leitura"); break;
    case ZIP_ER_WRITE: reason = QStringLiteral("erro de escrita"); break;
    case ZIP_ER_TMPOPEN: reason = QStringLiteral("não foi possível criar o ficheiro temporário"); break;
    case ZIP_ER_RENAME: reason = QStringLiteral("não foi possível mudar o nome do ficheiro temporário"); break;
    case ZIP_ER_CHANGED: reason = QStringLiteral("um ficheiro mudou enquanto era compactado"); break;
    case ZIP_ER_NOZIP:
    case ZIP_ER_INCONS:
    case ZIP_ER_CRC: reason = QStringLiteral("o ficheiro compactado está danificado"); break;
    default: reason = QStringLiteral("erro %1 do componente de compactação").arg(zip_error_code_zip(e)); break;
    }
    return QStringLiteral("Não foi possível compactar \"%1\": %2.").arg(shown, reason);
}

bool isSymlinkEntry(zip_t* z, zip_uint64_t i)
{
    zip_uint8_t os = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(z, i, 0, &os, &attributes) != 0)
        return false;
    if (os != ZIP_OPSYS_UNIX)
        return false;
    const unsigned mode = (attributes >> 16) & 0170000;
    return mode == 0120000;
}

// Opens a file for reading without following a link at its name.
FILE* openNoFollow(const QString& path)
{
#ifdef Q_OS_WIN
    if (WholeFiles::isLink(path))
        return nullptr;
    return _wfopen(reinterpret_cast<const wchar_t*>(path.utf16()), L"rb");
#else
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    FILE* f = ::fdopen(fd, "rb");
    if (!f)
        ::close(fd);
    return f;
#endif
}

// Removes what an earlier packing into `target` left when it was cut short:
// its temporary archive, the component's own temporary files beside it, and
// the copy of the previous archive that older versions kept.
void removeLeftovers(const QString& target)
{
    const QFileInfo t(target);
    const QString part = t.fileName() + QStringLiteral(".part");
    for (const QString& name : t.dir().entryList({part, part + QStringLiteral(".*")}, QDir::Files | QDir::Hidden))
        QFile::remove(t.dir().filePath(name));
    QFile::remove(target + QStringLiteral(".old"));
}

QString megabytes(qint64 bytes) { return QString::number((bytes + (1 << 20) - 1) >> 20); }

// The CRC-32 of zip entries (the reflected polynomial 0xEDB88320), continued
// over successive pieces: crc = crc32(crc, piece), starting from 0.
quint32 crc32(quint32 crc, QByteArrayView bytes)
{
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (const char b : bytes)
        crc = table[(crc ^ quint8(b)) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

struct Entrada {
    zip_uint64_t index = 0;
    QString name;        // as in the archive
    QStringList parts;   // its path below the target folder
    bool folder = false;
    qint64 size = 0;
    quint64 declaredSize = 0;  // what the archive says the entry unpacks to
    quint32 crc = 0;
};

// The existing path below `folder` that `parts` names, each part matched
// without regard to letter case (the exact name first); parts that do not
// exist keep their own spelling. `link` is set when an existing part is a link.
QString matchBelow(const QString& folder, const QStringList& parts, bool* link)
{
    QString current = folder;
    bool exists = true;
    for (const QString& part : parts) {
        QString next = part;
        if (exists) {
            const QDir dir(current);
            if (FileAccess::entry(dir.filePath(part)).missing() && !QFileInfo(dir.filePath(part)).isSymbolicLink()) {
                exists = false;
                for (const QString& e : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
                    if (e.compare(part, Qt::CaseInsensitive) == 0) {
                        next = e;
                        exists = true;
                        break;
                    }
            }
        }
        current = QDir(current).filePath(next);
        if (exists && WholeFiles::isLink(current))
            *link = true;
    }
    return current;
}

// Creates every missing folder of `path` below `folder` (made as every folder
// the program makes: the group's on a shared folder) and adds each one it made
// to `made`, outermost first.
Failure makeFolders(const QString& folder, const QString& path, const QString& shown, QStringList& made)
{
    return FileMaking::makeFolder(folder, QDir(folder).relativeFilePath(path), shown, FileMaking::Share::LikeFolder,
                                  &made);
}

class Unpacker {
public:
    Unpacker(const QString& zipPath, const QString& folder, const Limites& limites)
        : m_shown(zipPath), m_archive(Paths::resolve(zipPath)), m_folder(QDir(Paths::resolve(folder)).absolutePath()),
          m_limites(limites)
    {
    }
    ~Unpacker()
    {
        if (m_zip)
            zip_discard(m_zip);
    }

    Resultado run()
    {
        // The consistency check compares every entry's local header with the
        // archive's directory, so a truncated or spliced archive fails here.
        int err = 0;
        m_zip = zip_open(QFile::encodeName(m_archive).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
        if (!m_zip && (err == ZIP_ER_INCONS || err == ZIP_ER_CRC))
            return failed(QStringLiteral("O ficheiro compactado \"%1\" está danificado.").arg(m_shown) +
                          nothingUnpacked());
        if (!m_zip)
            return failed(QStringLiteral("O ficheiro \"%1\" não é um ficheiro compactado válido.").arg(m_shown));
        if (!QFileInfo(m_folder).isDir())
            return failed(QStringLiteral("A pasta \"%1\" não existe.").arg(folderShown()));
        // The entries would land wherever the link leads, outside the folder.
        if (WholeFiles::isLink(m_folder))
            return failed(linkRefused(m_folder));
        if (QString e = readEntries(); !e.isEmpty())
            return failed(e);
        const FileMaking::TemporaryFolder staging(m_folder, StagingPrefix);
        if (!staging.isValid())
            return failed(WholeFiles::fromSystemError(staging.error(), folderShown()).text + nothingUnpacked());
        if (QString e = unpackInto(staging.path()); !e.isEmpty())
            return failed(e);
        if (QString e = moveIn(staging.path()); !e.isEmpty())
            return failed(e);
        Resultado r;
        r.ok = true;
        for (const Entrada& e : m_entries)
            if (!e.folder)
                r.ficheiros << e.parts.join(u'/');
        return r;
    }

private:
    static QString nothingUnpacked() { return QStringLiteral(" Nada foi descompactado."); }
    static QString linkRefused(const QString& path)
    {
        return QStringLiteral("\"%1\" é uma ligação simbólica para outro local; por segurança nada foi descompactado.")
            .arg(QDir::toNativeSeparators(path));
    }
    QString folderShown() const { return QDir::toNativeSeparators(m_folder); }

    static Resultado failed(const QString& text)
    {
        Resultado r;
        r.erro = text;
        return r;
    }

    QString readEntries()
    {
        const zip_int64_t count = zip_get_num_entries(m_zip, 0);
        qint64 total = 0;
        for (zip_int64_t i = 0; i < count; ++i) {
            const char* raw = zip_get_name(m_zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
            Entrada e;
            e.index = zip_uint64_t(i);
            e.name = raw ? QString::fromUtf8(raw) : QString();
            if (!NomeSeguro(e.name) || isSymlinkEntry(m_zip, e.index))
                return QStringLiteral("O ficheiro compactado contém um nome inválido (\"%1\").").arg(e.name) +
                       nothingUnpacked();
            e.parts = Paths::split(e.name);
            e.folder = e.name.endsWith(u'/') || e.name.endsWith(u'\\');
            zip_stat_t st;
            zip_stat_init(&st);
            if (!e.folder) {
                constexpr zip_uint64_t needed = ZIP_STAT_SIZE | ZIP_STAT_CRC;
                if (zip_stat_index(m_zip, e.index, 0, &st) != 0 || (st.valid & needed) != needed)
                    return damaged(e);
                e.declaredSize = st.size;
                e.crc = st.crc;
                e.size = qint64(std::min<zip_uint64_t>(st.size, zip_uint64_t(m_limites.maximo) + 1));
            }
            total += e.size;
            m_entries.push_back(e);
        }
        m_allowed = std::clamp(m_limites.razao * QFileInfo(m_archive).size(), m_limites.minimo, m_limites.maximo);
        if (total > m_allowed)
            return tooBig(total);
        return {};
    }

    QString tooBig(qint64 total) const
    {
        return QStringLiteral("O ficheiro compactado \"%1\" descompactaria mais de %2 MB, mais do que o permitido (%3 MB).")
                   .arg(m_shown, megabytes(total), megabytes(m_allowed)) +
               nothingUnpacked();
    }

    // Each file entry goes whole into the staging folder, under its index. An
    // entry is read once, and what it gave must have the size and the CRC the
    // archive declares: a damaged entry never reaches the folder.
    QString unpackInto(const QString& staging)
    {
        qint64 total = 0;
        QByteArray buffer(1 << 16, Qt::Uninitialized);
        for (const Entrada& e : m_entries) {
            if (e.folder)
                continue;
            zip_file_t* zf = zip_fopen_index(m_zip, e.index, 0);
            if (!zf)
                return damaged(e);
            WholeFileWriter out(staged(staging, e));
            bool ok = true, written = true;
            quint64 size = 0;
            quint32 crc = 0;
            for (;;) {
                const zip_int64_t n = zip_fread(zf, buffer.data(), zip_uint64_t(buffer.size()));
                if (n < 0)
                    ok = false;
                if (n <= 0)
                    break;
                total += n;
                if (total > m_allowed) {
                    zip_fclose(zf);
                    return tooBig(total);
                }
                const QByteArrayView piece(buffer.constData(), n);
                size += quint64(n);
                crc = crc32(crc, piece);
                if (!out.write(piece)) {
                    written = false;  // the reason comes from commit()
                    break;
                }
            }
            zip_fclose(zf);
            if (!ok || (written && (size != e.declaredSize || crc != e.crc)))
                return damaged(e);
            if (const Failure f = out.commit(); f)
                return f.text + nothingUnpacked();
        }
        return {};
    }

    static Failure takeOver(const QString& staged, const QString& target, const QString& shown)
    {
        QFile file;
        if (!FileMaking::open(file, staged, FileMaking::Need::Existing))
            return WholeFiles::fromSystemError(errno, shown);
        return WholeFiles::takeOver(file.handle(), target, shown);
    }

    static QString staged(const QString& staging, const Entrada& e)
    {
        return staging + QStringLiteral("/%1").arg(e.index);
    }

    QString damaged(const Entrada& e) const
    {
        return QStringLiteral("O ficheiro compactado \"%1\" está danificado: não foi possível ler \"%2\".")
                   .arg(m_shown, e.name) +
               nothingUnpacked();
    }

    // Moves every staged file over its target; on a failure every target
    // replaced so far gets its old file back and new ones are removed.
    QString moveIn(const QString& staging)
    {
        struct Done {
            QString target, kept;  // `kept`: the old file, put aside in the staging folder
        };
        std::vector<Done> done;
        QStringList made;  // folders this unpack created
        auto undo = [&] {
            for (auto it = done.rbegin(); it != done.rend(); ++it)
                if (it->kept.isEmpty())
                    QFile::remove(it->target);
                else
                    (void)WholeFiles::renameOver(it->kept, it->target, it->target);
            for (auto it = made.crbegin(); it != made.crend(); ++it)
                QDir().rmdir(*it);  // only when empty
        };
        // Every target is checked for links before anything moves, and every
        // file it replaces as a save would replace it: never one this account
        // may not write (another account's), though the folder lets it go.
        std::vector<QString> targets;
        for (const Entrada& e : m_entries) {
            bool link = false;
            targets.push_back(matchBelow(m_folder, e.parts, &link));
            if (link)
                return linkRefused(targets.back());
            if (!e.folder)
                if (const Failure f = WholeFiles::mayReplace(targets.back(), e.name); f)
                    return f.text + nothingUnpacked();
        }
        for (size_t k = 0; k < m_entries.size(); ++k) {
            const Entrada& e = m_entries[k];
            const QString& target = targets[k];
            if (e.folder) {
                if (const Failure f = makeFolders(m_folder, target, e.name, made); f) {
                    undo();
                    return f.text + nothingUnpacked();
                }
                continue;
            }
            // A folder made by an earlier entry may have changed the match.
            bool link = false;
            const QString again = matchBelow(m_folder, e.parts, &link);
            const QString from = staged(staging, e);
            Done d{again, {}};
            if (link || QFileInfo(again).isDir() || makeFolders(m_folder, QFileInfo(again).path(), e.name, made)) {
                undo();
                return QStringLiteral("Não foi possível descompactar \"%1\".").arg(e.name) + nothingUnpacked();
            }
            // What the file replaced gave the other accounts, or what a file made there gets.
            if (const Failure f = takeOver(from, again, e.name); f) {
                undo();
                return f.text + nothingUnpacked();
            }
            if (FileAccess::entry(again).there()) {
                d.kept = from + QStringLiteral(".antes");
                if (const Failure f = WholeFiles::renameOver(again, d.kept, e.name); f) {
                    undo();
                    return f.text + nothingUnpacked();
                }
            }
            if (const Failure f = WholeFiles::renameOver(from, again, e.name); f) {
                if (!d.kept.isEmpty())
                    (void)WholeFiles::renameOver(d.kept, again, e.name);
                undo();
                return f.text + nothingUnpacked();
            }
            done.push_back(d);
        }
        return {};
    }

    QString m_shown, m_archive, m_folder;
    Limites m_limites;
    qint64 m_allowed = 0;
    zip_t* m_zip = nullptr;
    std::vector<Entrada> m_entries;
};

}  // namespace

bool NomeSeguro(const QString& name)
{
    if (name.isEmpty() || name.startsWith(u'/') || name.startsWith(u'\\'))
        return false;
    if (name.size() >= 2 && name[1] == u':')
        return false;
    const QStringList parts = Paths::split(name);
    if (parts.isEmpty())
        return false;
    // Windows drops trailing dots and blanks from a name, so ". ." or "..."
    // would reach the folder itself or its parent there: a part made of dots
    // and blanks alone is refused, as is a drive or stream colon.
    for (const QString& part : parts) {
        if (part.contains(u':'))
            return false;
        if (std::all_of(part.cbegin(), part.cend(), [](QChar c) { return c == u'.' || c == u' '; }))
            return false;
    }
    return true;
}

Resultado CompactarZip(const QString& zipPath, const QStringList& files)
{
    QList<EntradaArquivo> entradas;
    for (const QString& f : files)
        entradas.append({f, QFileInfo(Paths::resolve(f)).fileName()});
    return CompactarZip(zipPath, entradas);
}

Resultado CompactarZip(const QString& zipPath, const QList<EntradaArquivo>& files)
{
    Resultado r;
    for (const EntradaArquivo& e : files) {
        if (!NomeSeguro(e.nome)) {
            r.erro = QStringLiteral("O nome \"%1\" não pode ser guardado no ficheiro compactado.").arg(e.nome);
            return r;
        }
    }
    if (files.isEmpty()) {
        r.erro = QStringLiteral("Não há ficheiros para compactar em \"%1\".").arg(zipPath);
        return r;
    }
    const QString target = Paths::resolve(zipPath);
    // Replaced as a save replaces a file: never a link, nor a file this account may not write.
    if (const Failure f = WholeFiles::mayReplace(target, zipPath); f) {
        r.erro = f.text;
        return r;
    }
    removeLeftovers(target);
    const QString temp = target + QStringLiteral(".part");
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(temp).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) {
        r.erro = QStringLiteral("Não foi possível criar o ficheiro compactado \"%1\".").arg(zipPath);
        return r;
    }
    for (const EntradaArquivo& e : files) {
        const QFileInfo fi(Paths::resolve(e.ficheiro));
        const QString nome = QDir::fromNativeSeparators(e.nome).replace(u'\\', u'/');
        FILE* in = openNoFollow(fi.filePath());
        zip_source_t* src = in ? zip_source_filep(z, in, 0, -1) : nullptr;
        if (!src || zip_file_add(z, nome.toUtf8().constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            if (src)
                zip_source_free(src);
            else if (in)
                std::fclose(in);
            r.erro = WholeFiles::isLink(fi.filePath())
                         ? QStringLiteral("\"%1\" é uma ligação simbólica para outro local; não foi compactado.")
                               .arg(fi.fileName())
                         : WholeFiles::fromSystemError(errno, fi.fileName(), true).text;
            zip_discard(z);
            removeLeftovers(target);
            return r;
        }
        r.ficheiros << nome;
    }
    if (zip_close(z) != 0) {
        r.erro = zipError(zip_get_error(z), zipPath);
        zip_discard(z);
        removeLeftovers(target);
        r.ficheiros.clear();
        return r;
    }
    // On the disk before it takes the name: a crash right after the rename
    // must not leave an empty archive in place of the previous one. It takes
    // what the archive it replaces gave the other accounts, or what a file
    // made there gets.
    QFile written;
    errno = 0;
    Failure given;
    if (!FileMaking::open(written, temp, FileMaking::Need::Existing) ||
        (given = WholeFiles::takeOver(written.handle(), target, zipPath)) || !WholeFiles::syncToDisk(written)) {
        r.erro = given ? given.text : WholeFiles::fromSystemError(errno ? errno : EIO, zipPath).text;
        written.close();
        removeLeftovers(target);
        r.ficheiros.clear();
        return r;
    }
    written.close();
    if (const Failure f = WholeFiles::renameOver(temp, target, zipPath); f) {
        r.erro = f.text;
        removeLeftovers(target);
        r.ficheiros.clear();
        return r;
    }
    r.ok = true;
    return r;
}

Resultado DescompactarZip(const QString& zipPath, const QString& folder, const Limites& limites)
{
    return Unpacker(zipPath, folder, limites).run();
}

}  // namespace ComponenteZip
