/*
 * Builds small archives, with libzip or with ComponenteZip itself, unpacks them into a temporary
 * data folder and compares what the folder holds afterwards with what it held before. Relative
 * paths and data.file() are mixed freely, so the tests need a TempDataFolder alive, with its
 * folder as the current one. The failure cases share one demand: a refused archive gives ok false
 * with a readable reason, and leaves no new, changed or half-written file. The success cases check
 * the bytes, the spelling of existing names and the permissions.
 */
#include "platform/zip/ComponenteZip.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDataFolder.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <zip.h>

namespace {
// An ASSERT in here leaves this function alone: the calling test is marked as failed but goes on
// with whatever archive exists.
void makeZip(const QString& path, const QList<QPair<QByteArray, QByteArray>>& entries)
{
    int err = 0;
    // ZIP_TRUNCATE empties an archive left by an earlier turn of a loop, so that bad.zip holds
    // just the entries of the present turn.
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, data] : entries) {
        // libzip reads a source when the archive is closed, not when the entry is added. The bytes
        // therefore go into a malloc'd copy, and the last argument 1 below hands it to libzip to
        // free.
        auto* copy = static_cast<char*>(malloc(data.size()));
        memcpy(copy, data.constData(), data.size());
        zip_source_t* s = zip_source_buffer(z, copy, data.size(), 1);
        ASSERT_GE(zip_file_add(z, name.constData(), s, 0), 0);
    }
    // The archive is written here, so an error in reading a source or writing the file shows up at
    // this call.
    ASSERT_EQ(zip_close(z), 0);
}
}  // namespace

TEST(ComponenteZip, PacksAndUnpacks)
{
    TempDataFolder data;
    data.writeBytes(QStringLiteral("socsave.dbf"), "members");
    // Two bytes that are not valid UTF-8: a passage through text would change them.
    data.writeBytes(QStringLiteral("server.inf"), "\xFF\xFF");
    const auto packed = ComponenteZip::CompactarZip(QStringLiteral("copia/backup.zip"),
                                                    {QStringLiteral("socsave.dbf"), QStringLiteral("server.inf")});
    ASSERT_FALSE(packed.ok);  // the folder does not exist: nothing is written
    QDir().mkdir(QStringLiteral("copia"));
    ASSERT_TRUE(ComponenteZip::CompactarZip(QStringLiteral("copia/backup.zip"),
                                            {QStringLiteral("socsave.dbf"), QStringLiteral("server.inf")})
                    .ok);
    QDir().mkdir(QStringLiteral("out"));
    const auto r = ComponenteZip::DescompactarZip(QStringLiteral("copia/backup.zip"), QStringLiteral("out"));
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(data.bytes(QStringLiteral("out/socsave.dbf")), QByteArray("members"));
    EXPECT_EQ(data.bytes(QStringLiteral("out/server.inf")), QByteArray("\xFF\xFF"));
}

TEST(ComponenteZip, HostileArchiveUnpacksNothing)
{
    TempDataFolder data;
    QDir().mkdir(QStringLiteral("in"));
    // The names climb, start at the root, name a drive, go down one folder and up two, or climb
    // with a backslash. The good entry stands before the bad one, so unpacking entry by entry
    // would leave ok.txt behind.
    for (const QByteArray& bad : {QByteArray("../x"), QByteArray("/tmp/x"), QByteArray("C:/x"),
                                  QByteArray("sub/../../x"), QByteArray("..\\x")}) {
        makeZip(data.file(QStringLiteral("bad.zip")), {{"ok.txt", "fine"}, {bad, "evil"}});
        const auto r = ComponenteZip::DescompactarZip(QStringLiteral("bad.zip"), QStringLiteral("in"));
        EXPECT_FALSE(r.ok) << bad.constData();
        EXPECT_FALSE(r.erro.isEmpty());
        EXPECT_FALSE(QFile::exists(data.file(QStringLiteral("in/ok.txt")))) << bad.constData();
        // From "in", both "../x" and "sub/../../x" would land here, beside the folder.
        EXPECT_FALSE(QFile::exists(data.file(QStringLiteral("x"))));
    }
    data.writeBytes(QStringLiteral("notzip.zip"), "garbage");
    EXPECT_FALSE(ComponenteZip::DescompactarZip(QStringLiteral("notzip.zip"), QStringLiteral("in")).ok);
}

namespace {
// Qt reports the current user's rights in these bits besides the owner's; they are masked off
// before permissions are compared.
constexpr QFile::Permissions userBits = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
// Hidden and system entries are listed too, so a leftover temporary file or a dangling link shows
// up. Sorting by name lets two listings be compared directly.
QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}
}  // namespace

TEST(ComponenteZip, AFailedUnpackChangesNothingInTheFolder)
{
    TempDataFolder data;
    QDir().mkpath(QStringLiteral("fora/pasta"));
    data.writeBytes(QStringLiteral("fora/privado.txt"), "private");
    // Against the limit of 512 bytes set below, the first entry (300) fits and the second (1024)
    // does not, so the failure comes when one entry could already have been written.
    makeZip(data.file("full.zip"), {{"sochis.db_", QByteArray(300, 'h')}, {"socsave.dbf", QByteArray(1024, 'n')}});
    makeZip(data.file("links.zip"), {{"socsave.dbf", "new"}});
    // The entry says "ajuda" while the link planted below is "Ajuda": the refusal expected depends
    // on matching folders whatever their case.
    makeZip(data.file("dirlink.zip"), {{"socsave.dbf", "new"}, {"ajuda/indice.htm", "help"}});
    {
        // 80 MiB of zeros in an archive of about 80 KiB.
        int err = 0;
        zip_t* z = zip_open(QFile::encodeName(data.file("bomb.zip")).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        // The last argument 0 below leaves the buffer with the caller, so it must live until
        // zip_close has read it.
        static const QByteArray zeros(80 << 20, '\0');
        zip_file_add(z, "socobs.db_", zip_source_buffer(z, zeros.constData(), zeros.size(), 0), 0);
        ASSERT_EQ(zip_close(z), 0);
    }
    struct Case {
        const char* archive;
        const char* expected;
        // Runs before the folder is listed, so a planted link belongs to the state that must be
        // kept.
        std::function<void()> plant;
    } cases[] = {
        {"full.zip", "o disco está cheio", [] {}},
        {"links.zip", "ligação simbólica para outro local",
         [&] {
             // QFile::link does not replace an existing file, so the name has to be freed first.
             QFile::remove("in/socsave.dbf");
             QFile::link(data.file("fora/privado.txt"), data.file("in/socsave.dbf"));
         }},
        {"dirlink.zip", "ligação simbólica para outro local",
         [&] { QFile::link(data.file("fora/pasta"), data.file("in/Ajuda")); }},
        {"bomb.zip", "mais do que o permitido (64 MB)", [] {}},
    };
    for (const Case& c : cases) {
        // Removes the links of the previous case without following them, so "fora" keeps its
        // contents.
        QDir(data.file("in")).removeRecursively();
        QDir().mkdir(QStringLiteral("in"));
        data.writeBytes(QStringLiteral("in/socsave.dbf"), "9 bytes!!");
        c.plant();
        const QStringList before = entriesOf(data.file("in"));
        // In the links.zip case this reads through the link, so the comparison below also covers
        // the file outside.
        const QByteArray old = data.bytes("in/socsave.dbf");
        ComponenteZip::Resultado r;
        {
            // The limit is in force for each case, yet bomb.zip must report its size and not a
            // full disk: the size is judged before writing fails.
            FileSizeLimit full(512);
            r = ComponenteZip::DescompactarZip(QString::fromUtf8(c.archive), QStringLiteral("in"));
        }
        EXPECT_FALSE(r.ok) << c.archive;
        EXPECT_TRUE(r.erro.contains(QString::fromUtf8(c.expected))) << c.archive << ": " << r.erro.toStdString();
        EXPECT_EQ(entriesOf(data.file("in")), before) << c.archive;
        EXPECT_EQ(data.bytes("in/socsave.dbf"), old) << c.archive;
    }
    EXPECT_EQ(data.bytes("fora/privado.txt"), "private");
    EXPECT_TRUE(entriesOf(data.file("fora/pasta")).isEmpty());
}

TEST(ComponenteZip, EntriesReplaceExistingFilesOfAnyCase)
{
    TempDataFolder data;
    QDir().mkpath(QStringLiteral("in/Ajuda"));
    data.writeBytes(QStringLiteral("in/SocSave.DBF"), "old");
    // The group may read and others may not, a set of rights that a newly created file would
    // hardly get by default.
    QFile::setPermissions(data.file("in/SocSave.DBF"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    makeZip(data.file("a.zip"), {{"socsave.dbf", "new"}, {"AJUDA/", ""}, {"ajuda/indice.htm", "help"}});
    // The folder on disk is "in": the target's own name is matched whatever its case, too.
    const auto r = ComponenteZip::DescompactarZip(QStringLiteral("a.zip"), QStringLiteral("IN"));
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    // Two entries and no more: neither "socsave.dbf" nor "AJUDA" was created beside the existing
    // spelling.
    EXPECT_EQ(entriesOf(data.file("in")), (QStringList{"Ajuda", "SocSave.DBF"}));
    EXPECT_EQ(data.bytes("in/SocSave.DBF"), "new");
    EXPECT_EQ(QFile::permissions(data.file("in/SocSave.DBF")) & ~userBits, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    EXPECT_EQ(data.bytes("in/Ajuda/indice.htm"), "help");
    // The names are those of the archive, in its order, and the folder entry "AJUDA/" is not among
    // them.
    EXPECT_EQ(r.ficheiros, (QStringList{"socsave.dbf", "ajuda/indice.htm"}));
}

// A name is split at both slashes and refused if a part has nothing but dots and blanks, or if it
// holds a colon. Windows drops trailing dots and blanks, so ".. " could act as "..". One other
// character is enough: "a./b" and "..a" pass.
TEST(ComponenteZip, NamesOfDotsAndBlanksAloneAreRefused)
{
    struct Case {
        const char* name;
        bool safe;
    } cases[] = {
        {"..", false},     {". .", false},      {"...", false},    {".. ", false}, {"a/.. /b", false},
        {"a\\ .\\b", false}, {" ", false},      {"a/C:b", false},  {"x:stream", false},
        {"a./b", true},    {"..a", true},       {"a..b", true},    {"pasta/Ledora", true}, {"nota .txt", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComponenteZip::NomeSeguro(QString::fromUtf8(c.name)), c.safe) << c.name;
}

namespace {
// An archive whose one entry is stored as it is, so its bytes can be found and
// spoiled in the file.
QByteArray storedArchive(const QString& path, const QByteArray& name, const QByteArray& data)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    const zip_int64_t i = zip_file_add(z, name.constData(), zip_source_buffer(z, data.constData(), data.size(), 0), 0);
    zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_STORE, 0);
    zip_close(z);
    // Read after closing, since the file is complete only then. An empty result stands for a file
    // that could not be opened, and the caller asserts against it.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

TEST(ComponenteZip, DamagedArchivesUnpackNothing)
{
    TempDataFolder data;
    QDir().mkdir(QStringLiteral("in"));
    data.writeBytes(QStringLiteral("in/socsave.dbf"), "old");
    const QByteArray content(4000, 'p');
    const QByteArray whole = storedArchive(data.file("base.zip"), "socsave.dbf", content);
    ASSERT_FALSE(whole.isEmpty());
    const qsizetype at = whole.indexOf(content);
    // The first match is the local header, which lies before the data; the central directory
    // repeats the name after it and stays as it was.
    const qsizetype localName = whole.indexOf("socsave.dbf");
    // Each case damages its own copy, because replace and remove change a QByteArray in place. The
    // 30 bytes cut from the end take the whole closing record of 22 bytes, without which the
    // archive cannot be opened.
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* expected;
    } cases[] = {
        {"a byte of the entry changed", QByteArray(whole).replace(at + 100, 1, "q"), "está danificado"},
        {"the local header names another file", QByteArray(whole).replace(localName, 1, "S"), "está danificado"},
        {"bytes cut from the middle", QByteArray(whole).remove(at + 10, 50), "danificado"},
        {"the end cut off", whole.left(whole.size() - 30), "não é um ficheiro compactado válido"},
    };
    for (const Case& c : cases) {
        data.writeBytes(QStringLiteral("bad.zip"), c.bytes);
        const auto r = ComponenteZip::DescompactarZip(QStringLiteral("bad.zip"), QStringLiteral("in"));
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_TRUE(r.erro.contains(QString::fromUtf8(c.expected))) << c.what << ": " << r.erro.toStdString();
        EXPECT_EQ(entriesOf(data.file("in")), QStringList{"socsave.dbf"}) << c.what;
        EXPECT_EQ(data.bytes("in/socsave.dbf"), "old") << c.what;
    }
    // The undamaged bytes unpack over the same file, so the refusals above come from the damage
    // and not from the way the archive was built.
    data.writeBytes(QStringLiteral("good.zip"), whole);
    EXPECT_TRUE(ComponenteZip::DescompactarZip(QStringLiteral("good.zip"), QStringLiteral("in")).ok);
    EXPECT_EQ(data.bytes("in/socsave.dbf"), content);
}
