/*
 * Builds a throwaway folder tree in which an update can be installed for real and then checked.
 * Fake programs are shell scripts that log each run, archives are made with libzip, and results
 * are read back as bytes, modes, snapshots and log lines. Relative names resolve inside one
 * temporary folder, which goes away with the object.
 */
#include "tests/updater/UpdateTree.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QTest>
#include <sys/stat.h>
#include <zip.h>

UpdateTree::UpdateTree()
{
    QDir().mkpath(current());
    QDir().mkpath(home());
}

QByteArray UpdateTree::program(int version) const
{
    // The version stands only in a script comment, enough to make the bytes of two versions
    // differ. ">>" adds one line per start, and "pwd -P" gives the folder with links resolved.
    return "#!/bin/sh\n# Ledora, versão " + QByteArray::number(version) + "\npwd -P >> '" +
           QFile::encodeName(path(QStringLiteral("arranques.log"))) + "'\n";
}

void UpdateTree::installProgram(const QString& relative, int version, unsigned mode) const
{
    write(relative, program(version));
    ::chmod(QFile::encodeName(path(relative)).constData(), mode);
}

void UpdateTree::write(const QString& relative, const QByteArray& bytes) const
{
    QDir().mkpath(QFileInfo(path(relative)).path());
    QFile f(path(relative));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QByteArray UpdateTree::bytes(const QString& relative) const
{
    QFile f(path(relative));
    // A missing file and an empty one both give an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

unsigned UpdateTree::mode(const QString& relative) const
{
    struct stat st;
    // lstat does not follow links, so a link reports its own mode and not its target's.
    return ::lstat(QFile::encodeName(path(relative)).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

QString UpdateTree::archivePath() const { return QDir(current()).filePath(UpdateInstaller::NomeArquivo()); }

UpdateTree::Entries UpdateTree::standardEntries() const
{
    return {{"Ledora", program(2)}, {"leia-me.txt", "Novidades desta versão"}, {"ajuda/novidades.rtf", "{\\rtf1}"}};
}

void UpdateTree::archive() const { archive(standardEntries()); }

void UpdateTree::writeArchive(const QString& path, const Entries& entries, bool stored)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    for (const auto& [name, data] : entries) {
        // libzip reads the buffer only in zip_close and then frees it (the last argument, 1), so
        // each entry needs its own malloc'd copy. The size is at least 1, as malloc(0) may return
        // null.
        auto* copy = static_cast<char*>(malloc(size_t(std::max<qsizetype>(data.size(), 1))));
        memcpy(copy, data.constData(), size_t(data.size()));
        const zip_int64_t i = zip_file_add(z, name.constData(), zip_source_buffer(z, copy, zip_uint64_t(data.size()), 1),
                                           ZIP_FL_ENC_UTF_8);
        if (stored)
            zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_STORE, 0);
        // An entry whose data starts with "->" is a link to the rest.
        if (data.startsWith("->"))
            zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, 0120777u << 16);
    }
    zip_close(z);
}

QMap<QString, QPair<QByteArray, unsigned>> UpdateTree::snapshot() const
{
    QMap<QString, QPair<QByteArray, unsigned>> all;
    QDirIterator it(m_dir.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = QDir(m_dir.path()).relativeFilePath(it.next());
        // A link is recorded by its target, so that swapping a link for a file with the same
        // content still shows.
        all.insert(relative, {it.fileInfo().isSymLink() ? it.fileInfo().symLinkTarget().toUtf8() : bytes(relative),
                              mode(relative)});
    }
    return all;
}

QStringList UpdateTree::leftovers() const
{
    QStringList found;
    // The names are relative paths: a match in a folder's name also lists what lies below it.
    for (const QString& name : snapshot().keys())
        if (name.contains(QStringLiteral(".novarel-")) || name.contains(QStringLiteral(".ledora-descompactar")))
            found << name;
    return found;
}

QStringList UpdateTree::starts(int expected) const
{
    auto lines = [this] { return QString::fromLocal8Bit(bytes(QStringLiteral("arranques.log"))).split(u'\n', Qt::SkipEmptyParts); };
    QDeadlineTimer deadline(20000);
    while (lines().size() < expected && !deadline.hasExpired())
        QTest::qWait(20);
    // With 0 expected the loop above ends at once, so this longer wait is what gives an unwanted
    // start time to appear.
    QTest::qWait(expected ? 200 : 500);
    return lines();
}
