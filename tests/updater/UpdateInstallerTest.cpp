// The updater's installation in a temporary tree: where the program is found
// and replaced, what a hostile or damaged archive and a failing disk leave
// (nothing changed), and a run killed at each step on the disk.
#include "tests/support/FileSizeLimit.h"
#include "tests/support/UnprivilegedUser.h"
#include "tests/updater/UpdateTree.h"
#include "updater/model/PastaExiste.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using UpdateInstaller::Outcome;

// The outcome texts are put together from these: the first followed by the updated file's name, or
// the second, a reason and the third.
const QString Installed = QStringLiteral("Foram instalados ficheiros de actualização.\nFicheiro actualizado: ");
const QString NotInstalled = QStringLiteral("Não foram instalados os ficheiros de actualização.\n");
const QString StillThere = QStringLiteral("\nA versão anterior do programa continua instalada.");

QString canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

}  // namespace

// Each case plants old programs (version 1), installs an archive holding version 2, and checks
// every place that must change and every place that must not. When no installed program is found,
// the new one goes beside the updater, in "transferencias". The last step starts the program, to
// check the folder it runs in.
TEST(UpdateInstaller, ReplacesTheProgramWhereItIsFoundAndStartsItThere)
{
    struct Case {
        const char* what;
        std::function<void(UpdateTree&)> plant;
        QStringList replaced;   // each holds the new program afterwards
        QStringList untouched;  // each holds the old program afterwards
        QStringList absent;
        QString updated;        // the message's file: a path below the tree, or the bare name
        QString startedIn;
    } cases[] = {
        {"beside the updater (set-id bit on the old file)",
         [](UpdateTree& t) { t.installProgram("transferencias/Ledora", 1, 04750); },
         {"transferencias/Ledora"}, {}, {"home/Ledora_2020"}, {}, "transferencias"},
        {"beside the updater, the default folder exists",
         [](UpdateTree& t) {
             t.installProgram("transferencias/Ledora", 1);
             t.installProgram("home/Ledora_2020/Ledora", 1, 0700);
         },
         {"transferencias/Ledora", "home/Ledora_2020/Ledora"}, {}, {}, {}, "transferencias"},
        {"installed in the home's Ledora_2020, in other letters",
         [](UpdateTree& t) { t.installProgram("home/LEDORA_2020/Ledora", 1); },
         {"home/LEDORA_2020/Ledora"}, {}, {"transferencias/Ledora"}, "home/LEDORA_2020/Ledora", "home/LEDORA_2020"},
        {"installed deeper in the home, the default folder empty",
         [](UpdateTree& t) {
             // An existing default folder is enough to receive the program: this one is empty, yet
             // its Ledora is expected among the replaced files, with the mode of a new file.
             QDir().mkpath(t.path("home/Ledora_2020"));
             t.installProgram("home/apps/socios/Ledora", 1);
         },
         {"home/apps/socios/Ledora", "home/Ledora_2020/Ledora"}, {}, {"transferencias/Ledora"},
         "home/apps/socios/Ledora", "home/apps/socios"},
        {"found nowhere: a program outside the home and a link to it in the home",
         [](UpdateTree& t) {
             // The link in the home does not count as an installed program, so the file it points
             // to outside the home must keep version 1.
             t.installProgram("fora/Ledora", 1);
             QFile::link(t.path("fora/Ledora"), t.path("home/Ledora"));
         },
         {"transferencias/Ledora"}, {"fora/Ledora"}, {}, {}, "transferencias"},
        {"found nowhere: a document of that name in the home",
         [](UpdateTree& t) { t.installProgram("home/docs/LEDORA", 1, 0644); },
         {"transferencias/Ledora"}, {"home/docs/LEDORA"}, {}, {}, "transferencias"},
    };
    for (const Case& c : cases) {
        UpdateTree t;
        c.plant(t);
        t.archive();
        QMap<QString, unsigned> modes;
        // Modes are read before the installation, and a file that does not exist yet is expected
        // to give 0. Afterwards 04750 must have become 04750 & 0777 = 0750, while 0 stands for a
        // new file and must have become 0755.
        for (const QString& f : c.replaced)
            modes[f] = t.mode(f);
        QStringList statuses;
        // The first hook receives the status texts; the second, called before each change on the
        // disk, is left empty here.
        const Outcome o = t.install({[&](const QString& s) { statuses << s; }, {}});
        ASSERT_EQ(o.kind, Outcome::Installed) << c.what << ": " << o.text.toStdString();
        const QString updated = c.updated.isEmpty() ? QStringLiteral("Ledora") : t.path(c.updated);
        EXPECT_EQ(o.text, Installed + updated) << c.what;
        EXPECT_EQ(statuses.last(), "Finalizado!") << c.what;
        for (const QString& f : c.replaced) {
            EXPECT_EQ(t.bytes(f), t.program(2)) << c.what << ": " << f.toStdString();
            // The replaced file's permissions without set-id bits, or the usual ones for a new file.
            EXPECT_EQ(t.mode(f), modes[f] ? modes[f] & 0777 : 0755u) << c.what << ": " << f.toStdString();
        }
        for (const QString& f : c.untouched)
            EXPECT_EQ(t.bytes(f), t.program(1)) << c.what << ": " << f.toStdString();
        for (const QString& f : c.absent)
            EXPECT_FALSE(QFileInfo::exists(t.path(f))) << c.what << ": " << f.toStdString();
        // The archive's other files beside it; the archive gone; nothing left over.
        EXPECT_EQ(t.bytes("transferencias/leia-me.txt"), "Novidades desta versão") << c.what;
        EXPECT_EQ(t.bytes("transferencias/ajuda/novidades.rtf"), "{\\rtf1}") << c.what;
        EXPECT_FALSE(QFileInfo::exists(t.archivePath())) << c.what;
        EXPECT_EQ(t.leftovers(), QStringList()) << c.what;

        // Both sides are made canonical so that a link somewhere in the temporary path cannot make
        // equal files look different.
        EXPECT_EQ(canonical(o.program), canonical(t.path(c.startedIn + "/Ledora"))) << c.what;
        // A false result is the good one here: the next check finds the start recorded, in the
        // folder of the program that was started.
        EXPECT_FALSE(UpdateInstaller::start(o.program)) << c.what;
        EXPECT_EQ(t.starts(1), QStringList{canonical(t.path(c.startedIn))}) << c.what;
    }
}

// Every case begins with two installed programs, so a failure after the first replacement shows up
// as a half-done update. The tree must equal its snapshot afterwards, which covers the archive and
// staged files as well as the programs.
TEST(UpdateInstaller, ABadArchiveOrAFailingDiskChangesNothing)
{
    // DamagedEntry alters the finished archive, and FullDisk limits the size of the files written
    // while the installation runs. Trouble that depends on the tree goes into `plant`, and trouble
    // that has to strike midway into `eachStep`.
    enum Trouble { None, DamagedEntry, FullDisk };
    struct Case {
        const char* what;
        UpdateTree::Entries entries;  // empty: the standard archive
        const char* reason;
        Trouble trouble = None;
        std::function<void(UpdateTree&)> plant = {};
        std::function<void(UpdateTree&)> eachStep = {};
    } cases[] = {
        {"a name leaving the folder", {{"Ledora", "x"}, {"../Ledora", "x"}}, "nome inválido"},
        {"an absolute name", {{"Ledora", "x"}, {"/tmp/Ledora", "x"}}, "nome inválido"},
        {"a drive letter", {{"Ledora", "x"}, {"C:\\Ledora", "x"}}, "nome inválido"},
        {"backslashes leaving the folder", {{"Ledora", "x"}, {"ajuda\\..\\..\\Ledora", "x"}}, "nome inválido"},
        {"dots and a blank", {{"Ledora", "x"}, {".. /Ledora", "x"}}, "nome inválido"},
        {"a link", {{"Ledora", "x"}, {"ajuda", "->/etc"}}, "nome inválido"},
        {"no program", {{"leia-me.txt", "x"}}, "não contém o programa \"Ledora\""},
        {"a damaged entry", {}, "está danificado", DamagedEntry},
        {"a full disk while staging", {{"Ledora", QByteArray(64 << 10, '#')}}, "o disco está cheio", FullDisk},
        {"a folder where the program file goes", {}, "é uma pasta", None,
         [](UpdateTree& t) {
             // A folder takes the place of the second program, and it is not empty, so neither
             // renaming a file onto it nor a plain rmdir can succeed.
             QFile::remove(t.path("home/Ledora_2020/Ledora"));
             QDir().mkpath(t.path("home/Ledora_2020/Ledora/bin"));
         }},
        // Once the first program is replaced, the second new file vanishes before it is renamed in.
        {"the second of two replacements fails", {}, "", None, {},
         [](UpdateTree& t) {
             // Does nothing until the first program holds version 2, then deletes the staged file
             // of the second. The rename that follows has no source, and the first program,
             // already replaced, must be brought back to version 1.
             if (t.bytes("transferencias/Ledora") != t.program(2))
                 return;
             const QDir folder(t.path("home/Ledora_2020"));
             for (const QString& name : folder.entryList({"Ledora.novarel-novo-*"}, QDir::Files))
                 QFile::remove(folder.filePath(name));
         }},
    };
    for (const Case& c : cases) {
        UpdateTree t;
        t.installProgram("transferencias/Ledora", 1);
        t.installProgram("home/Ledora_2020/Ledora", 1);
        if (c.plant)
            c.plant(t);
        t.archive(c.entries.isEmpty() ? t.standardEntries() : c.entries, c.trouble == DamagedEntry);
        if (c.trouble == DamagedEntry) {
            QByteArray zip = t.bytes("transferencias/ledora2020.zip");
            // Changes one byte 20 places into the program's data; the sizes still agree, but the
            // entry's CRC-32 no longer does. The search works only if the program lies
            // uncompressed in the zip; were it not found, indexOf would give -1 and byte 19 of the
            // file would change instead.
            zip[zip.indexOf(t.program(2)) + 20] = '!';
            t.write("transferencias/ledora2020.zip", zip);
        }
        // Taken after the planting and the damage, so only what the installation does can make a
        // difference.
        const auto before = t.snapshot();
        Outcome o;
        {
            // The limit lives only inside this block, so the checks below run without it. At 4096
            // bytes it stops the 64 << 10 = 65536 byte program while it is being written to its
            // staging file.
            std::optional<FileSizeLimit> full;
            if (c.trouble == FullDisk)
                full.emplace(4096);
            o = t.install({{}, [&] {
                               if (c.eachStep)
                                   c.eachStep(t);
                           }});
        }
        EXPECT_EQ(o.kind, Outcome::Failed) << c.what;
        EXPECT_TRUE(o.text.startsWith(NotInstalled)) << c.what << ": " << o.text.toStdString();
        EXPECT_TRUE(o.text.contains(QString::fromUtf8(c.reason))) << c.what << ": " << o.text.toStdString();
        EXPECT_TRUE(o.text.endsWith(StillThere)) << c.what << ": " << o.text.toStdString();
        EXPECT_EQ(t.snapshot(), before) << c.what;
    }
}

TEST(UpdateInstaller, AFolderThatMayNotBeWrittenChangesNothing)
{
    // Root may write to a folder whatever its mode, so the refusal can only be seen by an ordinary
    // user.
    if (!UnprivilegedUser::runHere())
        return;
    UpdateTree t;
    t.installProgram("home/Ledora_2020/Ledora", 1);
    t.archive();
    // The folder can still be listed and entered, so the program in it is found, but no file can
    // be created or renamed there.
    QFile::setPermissions(t.path("home/Ledora_2020"), QFile::ReadOwner | QFile::ExeOwner);
    const auto before = t.snapshot();
    const Outcome o = t.install();
    EXPECT_EQ(o.kind, Outcome::Failed);
    EXPECT_TRUE(o.text.contains("permissão de acesso negada")) << o.text.toStdString();
    EXPECT_TRUE(o.text.endsWith(StillThere)) << o.text.toStdString();
    EXPECT_EQ(t.snapshot(), before);
    // Gives the write permission back, without which this account could not delete the files in
    // the folder.
    QFile::setPermissions(t.path("home/Ledora_2020"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(UpdateInstaller, NoArchiveNothingHappens)
{
    UpdateTree t;
    t.installProgram("transferencias/Ledora", 1);
    const auto before = t.snapshot();
    QStringList statuses;
    // The step hook fails the test when called, so even a change that was undone before the second
    // snapshot would be noticed.
    const Outcome o = t.install({[&](const QString& s) { statuses << s; }, [] { FAIL() << "a change on the disk"; }});
    EXPECT_EQ(o.kind, Outcome::NoArchive);
    EXPECT_EQ(o.text, "Não foi encontrado o ficheiro de actualização.");
    EXPECT_TRUE(statuses.isEmpty());
    EXPECT_EQ(t.snapshot(), before);
}

// The name is compared without regard to case: only Ledora_2020 is created, yet LEDORA_2020 must
// be found. A file is not a folder, and neither is a path that goes on below a file.
TEST(UpdateInstaller, PastaExiste)
{
    UpdateTree t;
    t.write("home/nota.txt", "x");
    QDir().mkpath(t.path("home/Ledora_2020"));
    struct Case {
        QString folder;
        bool exists;
    } cases[] = {
        {t.path("home/Ledora_2020"), true}, {t.path("home/LEDORA_2020"), true}, {t.path("home/outra"), false},
        {t.path("home/nota.txt"), false},   {t.path("home/nota.txt/x"), false}, {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GerirFicheiros::PastaExiste(c.folder), c.exists) << c.folder.toStdString();
}

// A child process runs the installation and is killed just before its n-th
// change on the disk, for every n in turn: each installed name must hold the
// old or the new program, whole and executable, and a second run must finish
// the installation.
TEST(UpdateInstaller, KilledAtEachStepTheProgramIsWholeAndASecondRunFinishes)
{
    // Starts the child program with the updater's folder, the home and the step to die at. The
    // child counts its steps from 1, so 0 never matches and lets the run go to its end. The
    // process is returned to the caller, who reads its exit status and output.
    auto run = [](const UpdateTree& t, int killAt) {
        auto* child = new QProcess;
        child->start(QStringLiteral(INSTALL_CHILD), {t.current(), t.home(), QString::number(killAt)});
        child->waitForFinished(60000);
        return std::unique_ptr<QProcess>(child);
    };
    const QStringList installed = {"transferencias/Ledora", "home/Ledora_2020/Ledora"};
    // Declared outside the loop because the checks after it need the step at which the loop ended.
    int killAt = 1;
    for (; killAt < 100; ++killAt) {
        UpdateTree t;
        for (const QString& f : installed)
            t.installProgram(f, 1);
        t.archive();
        const auto first = run(t, killAt);
        // Death by SIGKILL is reported as a crash, so a normal exit means that the installation
        // made fewer than `killAt` changes and finished. That run must have succeeded.
        if (first->exitStatus() == QProcess::NormalExit) {
            EXPECT_EQ(first->exitCode(), 0) << first->readAll().toStdString();
            break;  // no step left to be killed at
        }
        for (const QString& f : installed) {
            const QByteArray now = t.bytes(f);
            // Either version may be there, and the two names may differ from each other, since the
            // kill can fall between the two replacements; a partly written file matches neither.
            EXPECT_TRUE(now == t.program(1) || now == t.program(2)) << "killed at " << killAt << ": " << f.toStdString();
            EXPECT_EQ(t.mode(f), 0755u) << "killed at " << killAt << ": " << f.toStdString();
        }
        // The second run installs from the same archive, so it must outlast every interrupted run.
        // Deleting it before the last counted change would fail here.
        EXPECT_TRUE(QFileInfo::exists(t.archivePath())) << "killed at " << killAt;

        const auto second = run(t, 0);
        EXPECT_EQ(second->exitStatus(), QProcess::NormalExit) << "killed at " << killAt;
        EXPECT_EQ(second->exitCode(), 0) << "killed at " << killAt << ": " << second->readAll().toStdString();
        for (const QString& f : installed)
            EXPECT_EQ(t.bytes(f), t.program(2)) << "killed at " << killAt << ": " << f.toStdString();
        EXPECT_EQ(t.bytes("transferencias/ajuda/novidades.rtf"), "{\\rtf1}") << "killed at " << killAt;
        EXPECT_FALSE(QFileInfo::exists(t.archivePath())) << "killed at " << killAt;
        // The second run must also clear away the temporary files that the killed run could not
        // remove.
        EXPECT_EQ(t.leftovers(), QStringList()) << "killed at " << killAt;
    }
    // With n changes the loop ends at n + 1, so 11 or more means at least ten kills. Reaching 100
    // would mean that no run ever finished by itself.
    EXPECT_GT(killAt, 10);  // the steps were many, and each was tried
    EXPECT_LT(killAt, 100);
}

// Two accounts of a group take turns at updating the program in the data
// folder they share: what the first one installed, the second one replaces,
// and each file keeps its group and its bits, so the first one can update it
// again. A file the second one may not write (the first one's own, as an older
// install left it) is refused, named, and nothing changes.
TEST(UpdateInstaller, AnotherAccountOfTheGroupUpdatesWhatOneInstalled)
{
    // From here the body runs once in each of two child processes, as turn 0 and turn 1, and then
    // in the parent with TurnsDone. What one turn leaves for the next passes only through the
    // shared folder.
    const int turno = UnprivilegedUser::inTurns([] {}, 2);
    if (turno == UnprivilegedUser::NotRoot)
        GTEST_SKIP() << "two accounts of one group need the tests to run as root";
    const QDir pasta(UnprivilegedUser::preparedFolder());
    const QString arquivo = pasta.filePath(UpdateInstaller::NomeArquivo());
    if (turno == UnprivilegedUser::TurnsDone) {
        // The only file the group cannot write is the one the first account made for itself. Its
        // owner, group and mode are unchanged, so the refused update did not touch it.
        EXPECT_EQ(UnprivilegedUser::notTheGroups(pasta.path(), false),
                  QStringList{QStringLiteral("leia-me.txt 4301:4301 0644")});
        const struct {
            const char* ficheiro;
            unsigned modo;
        } instalados[] = {{"Ledora", 0775}, {"ajuda.rtf", 0664}};
        for (const auto& i : instalados) {
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(pasta.filePath(i.ficheiro)).constData(), &st), 0);
            // The second account owns both files although the first one installed them: a
            // replacement is a new file put under the old name, not a write into the old file.
            EXPECT_EQ(st.st_uid, UnprivilegedUser::GroupAccounts[1]) << i.ficheiro;
            // The mask 07777 keeps the set-id and sticky bits in the comparison, so 02775 would
            // not pass for 0775.
            EXPECT_EQ(st.st_mode & 07777, i.modo) << i.ficheiro;
        }
        return;
    }
    // The search is given a folder below the home instead of the home itself, so that a program
    // elsewhere in the account's home does not take part.
    const UpdateInstaller::Roots nenhuma{QDir::home().filePath(QStringLiteral("nenhuma")), {}};
    const auto instalar = [&](const UpdateTree::Entries& entradas) {
        UpdateTree::writeArchive(arquivo, entradas);
        const Outcome o = UpdateInstaller::install(pasta.path(), nenhuma);
        // A refused installation leaves its archive in place, so it is removed here; otherwise it
        // would stay in the shared folder and appear in the parent's check of what the group can
        // use.
        QFile::remove(arquivo);
        return o;
    };
    // Turn 0 installs "versão 1" and turn 1 "versão 2", so the content tells whose update is in
    // place.
    const QByteArray versao = "versão " + QByteArray::number(turno + 1);
    const Outcome o = instalar({{"Ledora", "#!/bin/sh\n# " + versao}, {"ajuda.rtf", "{\\rtf1 " + versao + "}"}});
    EXPECT_EQ(o.kind, Outcome::Installed) << o.text.toStdString();
    if (turno == 0) {
        QFile proprio(pasta.filePath(QStringLiteral("leia-me.txt")));
        ASSERT_TRUE(proprio.open(QIODevice::WriteOnly));
        proprio.close();
        // Mode 0644 in a folder without setgid: the file belongs to the first account's own group,
        // so the second account can read it but not write it.
        ASSERT_TRUE(proprio.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        return;
    }
    // This archive mixes a file the second account may replace with one it may not. The refusal
    // has to cover both: Ledora must still end with "versão 2" below, not "versão 3".
    const Outcome recusado = instalar({{"Ledora", "#!/bin/sh\n# versão 3"}, {"leia-me.txt", "Novidades"}});
    EXPECT_EQ(recusado.kind, Outcome::Failed);
    EXPECT_TRUE(recusado.text.contains("leia-me.txt\": permissão de acesso negada")) << recusado.text.toStdString();
    QFile programa(pasta.filePath(QStringLiteral("Ledora")));
    ASSERT_TRUE(programa.open(QIODevice::ReadOnly));
    EXPECT_TRUE(programa.readAll().endsWith(versao));
}
