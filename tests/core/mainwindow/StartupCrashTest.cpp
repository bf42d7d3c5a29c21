// A start that finds what a stopped instance left: a first run killed at many
// points of its archive is finished by the next start, and the leftovers of
// saves, unpacks, previews and downloads are cleared without touching a file
// of another name. The stopped instances are real child processes
// (StartupChild).
#include "core/print/SpoolInUse.h"
#include "core/startup/Arranque.h"
#include "core/startup/Leftovers.h"
#include "platform/net/HttpTransfer.h"
#include "platform/zip/ComponenteZip.h"
#include "tests/core/mainwindow/ZipArchive.h"
#include "tests/support/TempDataFolder.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

namespace {

struct Child {
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    QByteArray out;
};

Child run(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(STARTUP_CHILD), args);
    Child c;
    if (p.waitForFinished(120000)) {
        c.status = p.exitStatus();
        c.code = p.exitCode();
    }
    c.out = p.readAllStandardOutput();
    return c;
}

// Every file and folder below `folder`, hidden ones included, as relative paths.
std::set<QString> contents(const QString& folder)
{
    std::set<QString> out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        out.insert(QDir(folder).relativeFilePath(it.next()));
    return out;
}

}  // namespace

TEST(FirstRunCrash, KilledAnywhereTheNextStartFinishesIt)
{
    // The members file comes first, as in the archives that ship: a stopped
    // run that had moved it in looked like a finished one.
    QStringList entries{"socsave.dbf", "sochis.db_"};
    for (int i = 0; i < 60; ++i)
        entries << QStringLiteral("soc%1.dbf").arg(i, 2, 10, QChar(u'0'));
    for (int i = 0; i < 20; ++i)
        entries << QStringLiteral("ajuda/topico%1.rtf").arg(i);
    entries << "soctipo.dbf";
    std::set<QString> whole{"ajuda"};
    for (const QString& e : entries)
        whole.insert(e);

    // The whole run, to count its renames: the mark, each entry staged, each moved in.
    int renames = 0;
    {
        TempDataFolder folder;
        writeArchive(folder.file(Arranque::ArquivoConfiguracao), entries);
        const Child c = run({"install", folder.path(), "0"});
        ASSERT_EQ(c.code, 0);
        renames = c.out.trimmed().toInt();
        ASSERT_EQ(renames, 1 + 2 * int(entries.size()));
        EXPECT_EQ(contents(folder.path()), whole);
    }

    const int n = int(entries.size());
    for (int k : {1, 2, n / 2, n + 1, n + 2, n + n / 2, 2 * n, 2 * n + 1}) {
        SCOPED_TRACE(k);
        TempDataFolder folder;
        writeArchive(folder.file(Arranque::ArquivoConfiguracao), entries);
        const Child killed = run({"install", folder.path(), QString::number(k)});
        ASSERT_EQ(killed.status, QProcess::CrashExit);

        const Arranque::Instalacao again = Arranque::InstalarPrimeiraExecucao();
        EXPECT_EQ(again.resultado, Arranque::Instalacao::Instalada) << again.mensagem.toStdString();
        EXPECT_EQ(contents(folder.path()), whole) << "complete, with no archive, mark or staging left";
        for (const QString& e : entries)
            EXPECT_EQ(folder.bytes(e), e.toUtf8()) << e.toStdString();
        EXPECT_EQ(Arranque::InstalarPrimeiraExecucao().resultado, Arranque::Instalacao::NaoEPrimeira);
    }
}

TEST(FirstRunCrash, AMarkWithoutItsArchiveIsAFinishedRun)
{
    TempDataFolder folder;
    folder.writeBytes("socsave.dbf", "dados");
    folder.writeBytes(Arranque::InstalacaoEmCurso, "x");
    EXPECT_EQ(Arranque::InstalarPrimeiraExecucao().resultado, Arranque::Instalacao::NaoEPrimeira);
    EXPECT_FALSE(QFile::exists(folder.file(Arranque::InstalacaoEmCurso)));
    EXPECT_EQ(folder.bytes("socsave.dbf"), "dados");
}

TEST(Leftovers, OnlyTheProgramsOwnOldLeftoversGo)
{
    TempDataFolder data;
    QTemporaryDir tempDir;
    const QDir temp(tempDir.path());
    const QDateTime now = QDateTime::currentDateTime().addSecs(2 * Leftovers::SafeAgeSeconds);
    auto plant = [&](const QString& path, bool young = false) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.flush();
        if (young)
            f.setFileTime(now.addSecs(-60), QFileDevice::FileModificationTime);
    };
    const QString staging = data.file(ComponenteZip::StagingPrefix + "Ab12Cd");
    QDir().mkpath(staging + "/sub");
    plant(staging + "/sub/3");
    // The program's marked names go, whether the file they were to become
    // exists (the renumbering's backup does not yet while it is copied).
    const QStringList gone{"socsave.dbf.~ledora-k3j2hq.tmp", "SOCSAVE.DBF.~ledora-a.tmp",
                           "posting.journal.~ledora-x1y2z3.tmp", "SocSave_NumAnt_0042.dbf.~ledora-9.tmp",
                           "bloqueio.~ledora-zz.tmp"};
    // A user's names stay, those that look like an earlier version's temporary names too.
    const QStringList kept{"socsave.dbf",
                           "socsave.dbf.copia-1.tmp",
                           "socsave.dbf.tmp",
                           "notas.backup.tmp",
                           "socsave.dbf.k3j2hq.tmp.txt",
                           "socsave.dbf.abcdefg.tmp",
                           "ledora-descompactar-x",
                           "socsave.dbf.k3j2hq.tmp",
                           "relatorio.pdf.v2.tmp",
                           "socsave.dbf.copia.tmp",
                           "sochis.db_.old.tmp",
                           "posting.journal.x1y2z3.tmp",
                           "socsave.dbf.~ledora-.tmp",
                           "socsave.dbf.~ledora-abcdefg.tmp",
                           "~ledora-k3.tmp"};
    for (const QString& name : gone + kept)
        plant(data.file(name));
    plant(data.file("socsave.dbf.~ledora-novo1.tmp"), true);  // a save running now on another workstation

    const QStringList tempGone{"CRV123456.tmp", "CRV0.tmp", HttpTransfer::PartialPrefix + "Ab12Cd"};
    const QStringList tempKept{"CRV42.tmp", "CRVnotas.tmp", "crv1.tmp.bak", "outro.tmp", "CRV1234567.tmp"};
    for (const QString& name : tempGone + tempKept)
        plant(temp.filePath(name));
    plant(temp.filePath("CRV7.tmp"), true);  // a listing being composed now

    // A preview open in another instance holds its spool.
    QProcess preview;
    preview.start(QStringLiteral(STARTUP_CHILD), {"hold", temp.filePath("CRV42.tmp")});
    ASSERT_TRUE(preview.waitForReadyRead(30000));
    ASSERT_EQ(preview.readLine().trimmed(), "held");
    EXPECT_TRUE(SpoolInUse::held(temp.filePath("CRV42.tmp")));

    const QStringList removed = Leftovers::remove(data.path(), temp.path(), now);
    preview.closeWriteChannel();
    preview.waitForFinished(30000);

    QStringList expected{staging};
    for (const QString& name : gone)
        expected << data.file(name);
    for (const QString& name : tempGone)
        expected << temp.filePath(name);
    QStringList sorted = removed;
    sorted.sort();
    expected.sort();
    EXPECT_EQ(sorted, expected);
    for (const QString& name : kept + QStringList{"socsave.dbf.~ledora-novo1.tmp"})
        EXPECT_TRUE(QFile::exists(data.file(name))) << name.toStdString();
    for (const QString& name : tempKept + QStringList{"CRV7.tmp"})
        EXPECT_TRUE(QFile::exists(temp.filePath(name))) << name.toStdString();
    for (const QString& path : expected)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();

    // Once the preview has closed, its spool is a leftover too.
    EXPECT_EQ(Leftovers::remove(data.path(), temp.path(), now), QStringList{temp.filePath("CRV42.tmp")});
}
