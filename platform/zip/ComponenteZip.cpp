#include "platform/zip/ComponenteZip.h"

#include "platform/fs/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <zip.h>

namespace ComponenteZip {

namespace {

QString zipError(zip_t* z)
{
    return QString::fromLocal8Bit(zip_strerror(z));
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

}  // namespace

bool NomeSeguro(const QString& name)
{
    if (name.isEmpty() || name.startsWith(u'/') || name.startsWith(u'\\'))
        return false;
    if (name.size() >= 2 && name[1] == u':')
        return false;
    for (const QString& part : Paths::split(name))
        if (part == u".." || part.contains(u':'))
            return false;
    return true;
}

Resultado CompactarZip(const QString& zipPath, const QStringList& files)
{
    Resultado r;
    const QString target = Paths::normalized(zipPath);
    const QString temp = target + QStringLiteral(".part");
    QFile::remove(temp);
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(temp).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) {
        r.erro = QStringLiteral("Não foi possível criar o ficheiro compactado \"%1\".").arg(zipPath);
        return r;
    }
    for (const QString& f : files) {
        const QFileInfo fi(Paths::resolve(f));
        zip_source_t* src = zip_source_file(z, QFile::encodeName(fi.filePath()).constData(), 0, -1);
        if (!src || zip_file_add(z, fi.fileName().toUtf8().constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            if (src)
                zip_source_free(src);
            r.erro = QStringLiteral("Não foi possível compactar \"%1\": %2").arg(fi.fileName(), zipError(z));
            zip_discard(z);
            QFile::remove(temp);
            return r;
        }
        r.ficheiros << fi.fileName();
    }
    if (zip_close(z) != 0) {
        r.erro = QStringLiteral("Não foi possível gravar o ficheiro compactado: %1").arg(zipError(z));
        zip_discard(z);
        QFile::remove(temp);
        r.ficheiros.clear();
        return r;
    }
    if (files.isEmpty()) {
        // libzip writes no file for an empty archive.
        r.ok = true;
        return r;
    }
    QFile::remove(target + QStringLiteral(".old"));
    const bool hadOld = QFile::exists(target);
    if (hadOld && !QFile::rename(target, target + QStringLiteral(".old"))) {
        r.erro = QStringLiteral("Não foi possível substituir \"%1\".").arg(zipPath);
        QFile::remove(temp);
        return r;
    }
    if (!QFile::rename(temp, target)) {
        if (hadOld)
            QFile::rename(target + QStringLiteral(".old"), target);
        r.erro = QStringLiteral("Não foi possível substituir \"%1\".").arg(zipPath);
        return r;
    }
    QFile::remove(target + QStringLiteral(".old"));
    r.ok = true;
    return r;
}

Resultado DescompactarZip(const QString& zipPath, const QString& folder)
{
    Resultado r;
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(Paths::resolve(zipPath)).constData(), ZIP_RDONLY, &err);
    if (!z) {
        r.erro = QStringLiteral("O ficheiro \"%1\" não é um ficheiro compactado válido.").arg(zipPath);
        return r;
    }
    const zip_int64_t count = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(z, i, ZIP_FL_ENC_GUESS);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        if (!NomeSeguro(name) || isSymlinkEntry(z, i)) {
            r.erro = QStringLiteral("O ficheiro compactado contém um nome inválido (\"%1\"). Nada foi descompactado.")
                         .arg(name);
            zip_discard(z);
            return r;
        }
    }
    const QDir dest(folder);
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(zip_get_name(z, i, ZIP_FL_ENC_GUESS));
        const QString rel = Paths::split(name).join(u'/');
        if (name.endsWith(u'/') || name.endsWith(u'\\')) {
            dest.mkpath(rel);
            continue;
        }
        const QString out = dest.filePath(rel);
        QDir().mkpath(QFileInfo(out).path());
        zip_file_t* zf = zip_fopen_index(z, i, 0);
        QSaveFile file(out);
        bool ok = zf && file.open(QIODevice::WriteOnly);
        char buf[65536];
        while (ok) {
            const zip_int64_t n = zip_fread(zf, buf, sizeof buf);
            if (n < 0)
                ok = false;
            if (n <= 0)
                break;
            ok = file.write(buf, n) == n;
        }
        if (zf)
            zip_fclose(zf);
        if (!ok || !file.commit()) {
            r.erro = QStringLiteral("Não foi possível descompactar \"%1\".").arg(name);
            zip_discard(z);
            return r;
        }
        r.ficheiros << rel;
    }
    zip_discard(z);
    r.ok = true;
    return r;
}

}  // namespace ComponenteZip
