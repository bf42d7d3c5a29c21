#include "platform/fs/FileAccess.h"
#include "platform/fs/Paths.h"
#include "platform/fs/SaveWholeFile.h"
#include "platform/fs/WriteFaults.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/UnprivilegedUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
// Qt adds the current user's bits to the owner's; only the stored bits count.
constexpr QFile::Permissions userBits = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden); }
}  // namespace

TEST(SaveWholeFile, ReplacesTheWholeFileKeepingItsNameAndPermissions)
{
    TempDataFolder data;
    data.writeBytes(QStringLiteral("SocFam.DBF"), "old");
    QFile::setPermissions(data.file("SocFam.DBF"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    ASSERT_FALSE(saveWholeFile(QStringLiteral("socfam.dbf"), QByteArray(5000, 'n')));
    EXPECT_EQ(data.bytes("SocFam.DBF"), QByteArray(5000, 'n'));
    EXPECT_EQ(filesIn(data.path()), QStringList{"SocFam.DBF"});  // the existing name, no leftovers
    EXPECT_EQ(QFile::permissions(data.file("SocFam.DBF")) & ~userBits, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);

    // A new file gets the name as given.
    ASSERT_FALSE(saveWholeFile(data.file("Ledora.desktop"), "x"));
    EXPECT_EQ(filesIn(data.path()), (QStringList{"Ledora.desktop", "SocFam.DBF"}));
}

TEST(SaveWholeFile, AnyFailureLeavesTheOldFileAndSaysWhy)
{
    TempDataFolder data;
    QDir().mkdir(QStringLiteral("fora"));
    data.writeBytes(QStringLiteral("fora/privado.txt"), "private");
    const QByteArray old = "9 bytes!!";
    struct Case {
        const char* what;
        const char* name;
        int number;
        const char* text;
    } cases[] = {
        {"full disk", "socfam.dbf", 61, "Não foi possível gravar o ficheiro \"socfam.dbf\": o disco está cheio."},
        {"link to a file elsewhere", "ligacao.dbf", 70, "é uma ligação simbólica para outro local"},
        {"missing folder", "nao/existe.dbf", 76, "a pasta não existe"},
    };
    data.writeBytes(QStringLiteral("socfam.dbf"), old);
    ASSERT_TRUE(QFile::link(data.file("fora/privado.txt"), data.file("ligacao.dbf")));
    for (const Case& c : cases) {
        Failure f;
        {
            FileSizeLimit full(512);
            ASSERT_TRUE(full.active());
            f = saveWholeFile(QString::fromUtf8(c.name), QByteArray(1024, 'z'));
        }
        EXPECT_EQ(f.number, c.number) << c.what;
        EXPECT_TRUE(f.text.contains(QString::fromUtf8(c.text))) << c.what << ": " << f.text.toStdString();
    }
    EXPECT_EQ(data.bytes("socfam.dbf"), old);
    EXPECT_EQ(data.bytes("fora/privado.txt"), "private");
    EXPECT_TRUE(QFileInfo(data.file("ligacao.dbf")).isSymbolicLink());
    EXPECT_EQ(filesIn(data.path()), (QStringList{"ligacao.dbf", "socfam.dbf"}));
}

// Names that lead nowhere are told for what they are: a loop of links is no
// fault of the disk, to be read or to be written.
TEST(SaveWholeFile, ALoopOfLinksIsToldAsSuch)
{
    TempDataFolder data;
    ASSERT_TRUE(QFile::link(data.file("b.inf"), data.file("a.inf")));
    ASSERT_TRUE(QFile::link(data.file("a.inf"), data.file("b.inf")));
    const QString ciclo = QStringLiteral("no seu lugar há ligações simbólicas em ciclo");
    for (const bool reading : {true, false}) {
        const Failure f = WholeFiles::fromSystemError(ELOOP, QStringLiteral("a.inf"), reading);
        EXPECT_EQ(f.number, 75);
        EXPECT_EQ(f.text,
                  QStringLiteral("Não foi possível %1 o ficheiro \"a.inf\": %2, que não levam a nenhum ficheiro.")
                      .arg(reading ? "ler" : "gravar", ciclo));
    }
    // As a read meets it, and as a save that would go through it meets it.
    const Failure lido = failureOf([&] { FileAccess::read(data.file("a.inf"), QStringLiteral("a.inf")); });
    EXPECT_TRUE(lido.text.contains(ciclo)) << lido.text.toStdString();
    EXPECT_TRUE(lido.text.contains(QStringLiteral("\"a.inf\""))) << lido.text.toStdString();
    EXPECT_TRUE(saveWholeFile(QStringLiteral("a.inf"), "x").text.contains(QStringLiteral("é uma ligação")));
    EXPECT_TRUE(QFileInfo(data.file("a.inf")).isSymbolicLink());
}

TEST(SaveWholeFile, TheCountedFaultFailsOnlyThatSave)
{
    TempDataFolder data;
    const WriteFaults fault({.wholeFileSave = 2});
    EXPECT_FALSE(saveWholeFile(QStringLiteral("a.inf"), "first"));
    WholeFileWriter second(QStringLiteral("a.inf"));
    EXPECT_TRUE(second.write("second"));
    const Failure f = second.commit();
    EXPECT_EQ(f.number, 61);
    EXPECT_TRUE(f.text.contains(QStringLiteral("o disco está cheio"))) << f.text.toStdString();
    EXPECT_EQ(data.bytes("a.inf"), "first");
    EXPECT_EQ(filesIn(data.path()), QStringList{"a.inf"});
    EXPECT_FALSE(saveWholeFile(QStringLiteral("a.inf"), "third"));
    EXPECT_EQ(data.bytes("a.inf"), "third");
}

TEST(SaveWholeFile, AFolderTheUserCannotWriteIsReported)
{
    if (!UnprivilegedUser::runHere())
        return;
    TempDataFolder data;
    data.writeBytes(QStringLiteral("socfam.dbf"), "old");
    QFile::setPermissions(data.path(), QFile::ReadOwner | QFile::ExeOwner);
    const Failure f = saveWholeFile(QStringLiteral("socfam.dbf"), "new");
    QFile::setPermissions(data.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(f.number, 70);
    EXPECT_EQ(data.bytes("socfam.dbf"), "old");
}

// A shared folder: a file another account made (mode 644) may be read, not
// written. A save renames a new file over the old one, which needs only the
// folder to be writable; it is refused all the same, before anything is
// written, and the file keeps its bytes and its owner.
TEST(SaveWholeFile, AFileThisAccountMayNotWriteIsRefusedBeforeAnyChange)
{
    if (!UnprivilegedUser::runHere([] {
            QFile f(QStringLiteral("socsave.dbf"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("old");
        }))
        return;
    const QString pasta = UnprivilegedUser::preparedFolder();
    ASSERT_TRUE(Paths::setCurrent(pasta));
    const QString caminho = pasta + QStringLiteral("/socsave.dbf");
    const uint dono = QFileInfo(caminho).ownerId();
    const QString negada = QStringLiteral("Não foi possível gravar o ficheiro \"%1\": permissão de acesso negada.");
    EXPECT_EQ(saveWholeFile(QStringLiteral("SOCSAVE.DBF"), "new").text, negada.arg("SOCSAVE.DBF"));
    WholeFileWriter aos(QStringLiteral("socsave.dbf"));
    EXPECT_FALSE(aos.write("new"));
    EXPECT_EQ(filesIn(pasta), QStringList{"socsave.dbf"});  // not even a temporary file
    EXPECT_EQ(aos.commit().text, negada.arg("socsave.dbf"));
    EXPECT_EQ(WholeFiles::mayReplace(QStringLiteral("socsave.dbf"), QStringLiteral("socsave.dbf")).text,
              negada.arg("socsave.dbf"));
    EXPECT_FALSE(WholeFiles::mayReplace(QStringLiteral("novo.inf"), QStringLiteral("novo.inf")));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "old");
    EXPECT_EQ(QFileInfo(caminho).ownerId(), dono);
    EXPECT_EQ(filesIn(pasta), QStringList{"socsave.dbf"});
    Paths::setCurrent(QDir::tempPath());
}

// A reader of outside files asks for at most its limit + 1 bytes, so a file
// over the limit shows; what it keeps grows with the file, not with the limit
// (a 10-byte return file once cost 128 MB of memory under a 64 MB limit).
TEST(SaveWholeFile, ReadAtMostStopsOneByteBeyondTheLimitAndKeepsOnlyWhatItRead)
{
    TempDataFolder folder;
    struct Case {
        qint64 size, limit, read;
    } const cases[] = {{0, 64, 0},   {10, 64, 10},     {64, 64, 64},
                       {65, 64, 65}, {200000, 64, 65}, {200000, 150000, 150001}};
    const auto ler = [](qint64 size, qint64 limit) {
        QFile w(QStringLiteral("f.bin"));
        EXPECT_TRUE(w.open(QIODevice::WriteOnly | QIODevice::Truncate));
        w.write(QByteArray(size, 'x'));
        w.close();
        QFile f(QStringLiteral("f.bin"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return WholeFiles::readAtMost(f, limit);
    };
    for (const Case& c : cases)
        EXPECT_EQ(ler(c.size, c.limit), QByteArray(c.read, 'x')) << c.size << " " << c.limit;
    EXPECT_LT(ler(10, qint64(64) << 20).capacity(), qint64(1) << 20);
}
