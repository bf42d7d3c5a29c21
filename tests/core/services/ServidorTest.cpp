/*
 * Tests the lock with which workstations sharing a data folder take turns on its files. Its state
 * lives in "server.inf", whose first two bytes are the flag; a taken flag may have a living holder
 * or be left over from one that ended, and the tests tell these cases apart. ReservarServidor
 * tries at once, then waits about six seconds while reporting each step to a notice, and ends by
 * taking the lock or refusing. Tests that wait pin the clock, so the seconds pass without real
 * delay. Where another process is needed, the contender program plays the other workstation.
 */
#include "core/server/BloqueioServidor.h"
#include "core/server/FileLock.h"
#include "core/server/Serv.h"
#include "core/server/Servidor.h"
#include "platform/time/Clock.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempDataFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {
// The length is given because a zero byte would end a plain C string: without it Taken would be
// empty.
const QByteArray Free("\xFF\xFF", 2);
const QByteArray Taken("\x00\x00", 2);

// The time is two seconds before midnight, so a six-second wait crosses into the next day and a
// count based on the time of day would go wrong. The destructor unpins the clock even when an
// ASSERT leaves the test early.
struct PinnedClock {
    PinnedClock() { Clock::pin(QDateTime(QDate(2026, 3, 1), QTime(23, 59, 58))); }
    ~PinnedClock() { Clock::unpin(); }
};

// Records what the notice showed; `onStep` lets a test act during the wait.
struct FakeNotice : Servidor::AvisoEspera {
    int shown = 0;
    bool hidden = false;
    QList<int> steps;
    std::function<void(int)> onStep;
    void mostrar() override { ++shown; }
    void segundos(int n) override
    {
        steps << n;
        // Calling an empty std::function throws, and most tests set none.
        if (onStep)
            onStep(n);
    }
    void esconder() override { hidden = true; }
};

// What the user was told of locks taken over, while it lives.
struct TakeOverNotices {
    QStringList texts;
    TakeOverNotices()
    {
        Servidor::AoTomarBloqueio([this](const QString& t) { texts << t; });
    }
    // The callback points at this object, so it is removed before texts goes away.
    ~TakeOverNotices() { Servidor::AoTomarBloqueio({}); }
};
}  // namespace

TEST(Servidor, FreshFolderTakesTheLockAtOnceAndLeavesItFree)
{
    TempDataFolder data;
    PinnedClock clock;
    FakeNotice notice;
    const qint64 start = Clock::elapsedMs();
    ASSERT_TRUE(Servidor::ReservarServidor(&notice));
    EXPECT_EQ(notice.shown, 0);
    // The pinned clock has not moved at all, so no wait took place.
    EXPECT_EQ(Clock::elapsedMs(), start);
    EXPECT_EQ(data.bytes("server.inf").left(2), Taken);  // the holder's name follows
    Servidor::LibertarServidor();
    // The whole file is compared: freeing the lock also drops the holder's name.
    EXPECT_EQ(data.bytes("server.inf"), Free);
}

// Only the very first try is this lenient: it takes the flag 1 as free, which the tries made
// during the wait do not.
TEST(Servidor, FirstTestCountsAnyFlagButZeroAsFree)
{
    const struct {
        const char* name;
        QByteArray flag;  // null: no file
        bool free;
    } cases[] = {
        {"missing file", {}, true},
        {"never-written file", QByteArray(""), true},
        {"free", Free, true},
        {"foreign 1", QByteArray("\x01\x00", 2), true},
        {"taken", Taken, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataFolder data;
        // QByteArray("") is empty but not null, so that case writes a file of no bytes, while {}
        // writes none.
        if (!c.flag.isNull())
            data.writeBytes("server.inf", c.flag);
        EXPECT_EQ(Servidor::TentarReservar(Servidor::Teste::Primeiro), c.free);
        // True after either outcome: a successful try has set the flag, and a refused one leaves
        // it as it was, without adding a name.
        EXPECT_EQ(data.bytes("server.inf").left(2), Taken);
        if (c.free)
            Servidor::LibertarServidor();
        else
            EXPECT_EQ(data.bytes("server.inf"), Taken);
    }
}

TEST(Servidor, FlagLeftTakenWithNoHolderIsTakenOverAfterTheWait)
{
    TempDataFolder data;
    PinnedClock clock;
    LogCapture log{"ledora.servidor"};
    data.writeBytes("server.inf", Taken);  // by a workstation that only knows the flag
    TakeOverNotices told;
    FakeNotice notice;
    // While waiting, a flag of 1 is not free.
    notice.onStep = [&](int n) {
        // If the waiting tries accepted this flag, the steps would stop at 3 instead of running to
        // 6.
        if (n == 3)
            data.writeBytes("server.inf", QByteArray("\x01\x00", 2));
        if (n == 5) {
            // The takeover may be logged only once the wait is over.
            EXPECT_TRUE(log.lines.isEmpty());
        }
    };
    const qint64 start = Clock::elapsedMs();
    EXPECT_TRUE(Servidor::ReservarServidor(&notice));
    EXPECT_EQ(notice.shown, 1);
    EXPECT_EQ(notice.steps, (QList<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(notice.hidden);
    // Step 6 is shown and its time used up before the lock is taken, all measured on the pinned
    // clock.
    EXPECT_GT(Clock::elapsedMs() - start, 6000);
    EXPECT_LT(Clock::elapsedMs() - start, 6500);
    EXPECT_EQ(data.bytes("server.inf").left(2), Taken);
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines[0].contains("tomado por")) << log.lines[0].toStdString();
    EXPECT_EQ(told.texts, QStringList{"O bloqueio dos ficheiros partilhados continuou ocupado durante a espera sem "
                                      "nenhum posto de trabalho que o detivesse.\nEste posto tomou-o e continuou o seu "
                                      "trabalho."});
    Servidor::LibertarServidor();
    EXPECT_TRUE(Servidor::ReservarServidor(&notice));
    Servidor::LibertarServidor();
    // The second reservation followed an orderly release, so the user is told nothing more.
    EXPECT_EQ(told.texts.size(), 1);
}

TEST(Servidor, FlagFreedDuringTheWaitEndsItAtTheNextStep)
{
    TempDataFolder data;
    PinnedClock clock;  // starts two seconds before midnight
    data.writeBytes("server.inf", Taken);
    FakeNotice notice;
    notice.onStep = [&](int n) {
        if (n == 2)
            Servidor::LibertarServidor();  // the other workstation is done
    };
    EXPECT_TRUE(Servidor::ReservarServidor(&notice));
    // The flag is freed within step 2, so the wait ends before a 3 is shown.
    EXPECT_EQ(notice.steps, (QList<int>{0, 1, 2}));
    EXPECT_TRUE(notice.hidden);
    EXPECT_EQ(data.bytes("server.inf").left(2), Taken);
    Servidor::LibertarServidor();
}

// Two outcomes for the same taken flag: while the holder lives, the whole wait passes and the lock
// is refused; once it is killed, the next try succeeds without a wait, unlike a bare flag that
// names nobody.
TEST(Servidor, ALiveHolderIsWaitedForAndRefusedAndAKilledOneTakenOverAtOnce)
{
    TempDataFolder data;
    PinnedClock clock;
    LogCapture log{"ledora.servidor"};
    QProcess holder;
    holder.start(QStringLiteral(SERVER_CONTENDER), {"hold", data.path()});
    // The holder prints "held" only after it has the lock, so from here on the lock is surely
    // taken. Should an ASSERT leave early, the QProcess destructor kills it.
    ASSERT_TRUE(holder.waitForReadyRead(20000));
    ASSERT_EQ(holder.readLine().trimmed(), "held");

    TakeOverNotices told;
    FakeNotice waited;
    EXPECT_FALSE(Servidor::ReservarServidor(&waited));
    EXPECT_EQ(waited.steps, (QList<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(waited.hidden);
    EXPECT_TRUE(log.lines.isEmpty());

    // Read before the kill, because processId() is 0 once the process has ended.
    const QString holderPid = QString::number(holder.processId());
    holder.kill();  // SIGKILL: no chance to free the flag
    ASSERT_TRUE(holder.waitForFinished(20000));
    EXPECT_EQ(data.bytes("server.inf").left(2), Taken);
    FakeNotice atOnce;
    const qint64 start = Clock::elapsedMs();
    EXPECT_TRUE(Servidor::ReservarServidor(&atOnce));
    EXPECT_EQ(atOnce.shown, 0);
    EXPECT_EQ(Clock::elapsedMs(), start);
    ASSERT_EQ(log.lines.size(), 1);
    // The spaces keep the number from matching part of a longer one.
    EXPECT_TRUE(log.lines[0].contains(" " + holderPid + " ")) << log.lines[0].toStdString();  // who left it
    ASSERT_EQ(told.texts.size(), 1);
    EXPECT_TRUE(told.texts[0].startsWith("O posto de trabalho ")) << told.texts[0].toStdString();
    EXPECT_TRUE(told.texts[0].contains(" " + holderPid +
                                       " deixou o bloqueio dos ficheiros partilhados ocupado ao "
                                       "terminar sem o libertar.\nEste posto tomou-o"));
    Servidor::LibertarServidor();
    EXPECT_EQ(data.bytes("server.inf"), Free);
}

TEST(Servidor, APeerStuckInItsTestAndSetCostsOneWaitThenARefusal)
{
    TempDataFolder data;
    PinnedClock clock;
    data.writeBytes("server.inf", Free);
    QFile peer(data.file("server.inf"));
    ASSERT_TRUE(peer.open(QIODevice::ReadWrite));
    // The peer is a second open of the file within this process, so the test relies on FileLock
    // excluding other opens and not just other processes.
    FileLock stuck(peer, BloqueioServidor::ByteGuarda, 1);
    ASSERT_TRUE(stuck.tryLock());

    FakeNotice notice;
    // The flag says free, yet the lock is refused: while the guard byte is held nobody may test
    // and set the flag. A guard that stays held is not taken over, so the flag is unchanged
    // afterwards.
    EXPECT_FALSE(Servidor::ReservarServidor(&notice));
    EXPECT_EQ(notice.steps, (QList<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(notice.hidden);
    EXPECT_EQ(data.bytes("server.inf"), Free);

    stuck.unlock();
    EXPECT_TRUE(Servidor::ReservarServidor(&notice));
    Servidor::LibertarServidor();
}

TEST(Servidor, EightProcessesNeverHoldTheLockTogether)
{
    TempDataFolder data;
    // Held by pointer, since a QProcess can be neither copied nor moved.
    std::vector<std::unique_ptr<QProcess>> contenders;
    for (int i = 0; i < 8; ++i) {
        contenders.push_back(std::make_unique<QProcess>());
        contenders.back()->start(QStringLiteral(SERVER_CONTENDER), {"contend", data.path(), "150"});
    }
    int held = 0;
    for (auto& p : contenders) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        // A contender claims a marker file while it holds the lock and exits with 2 if the marker
        // is already there.
        EXPECT_EQ(p->exitCode(), 0) << "two holders overlapped";
        held += p->readAllStandardOutput().trimmed().toInt();  // the lock is not fair: one may get none
    }
    // 8 contenders make 150 tries each, 1200 in all. A try that finds the lock busy is skipped and
    // not repeated, so the sum is usually below that, and only a floor can be asked for.
    EXPECT_GE(held, 150);
    EXPECT_EQ(data.bytes("server.inf"), Free);
}

TEST(Serv, NoticeCountsTheSecondsAndHidesAfterTheWait)
{
    TempDataFolder data;
    PinnedClock clock;
    data.writeBytes("server.inf", Taken);
    Serv notice;
    bool shownWhileWaiting = false;
    // Passes each call on to the real window and looks at it in the middle of the wait, because by
    // the time ReservarServidor returns the window is hidden again.
    struct Spy : Servidor::AvisoEspera {
        Serv& real;
        bool& shown;
        Spy(Serv& r, bool& s) : real(r), shown(s) {}
        void mostrar() override { real.mostrar(); }
        void segundos(int n) override
        {
            real.segundos(n);
            if (n == 3) {
                shown = real.isVisible();
                real.grab().save(QStringLiteral(SERVICES_PNG_DIR "/serv.png"));
            }
        }
        void esconder() override { real.esconder(); }
    } spy(notice, shownWhileWaiting);
    EXPECT_TRUE(Servidor::ReservarServidor(&spy));  // taken over after the wait
    EXPECT_TRUE(shownWhileWaiting);
    // The last step stays in the counter after the window is hidden.
    EXPECT_EQ(notice.contador(), "6");
    EXPECT_FALSE(notice.isVisible());
    Servidor::LibertarServidor();
}

// "Busy" is for a lock another workstation holds. When "server.inf" itself
// cannot be used, the user learns that, with the error's text.
TEST(Serv, AServerInfThatCannotBeWrittenIsToldAsSuchNotAsBusy)
{
    const QString inicio = QStringLiteral("Não foi possível usar o ficheiro \"server.inf\", que coordena os postos de "
                                          "trabalho que partilham a pasta de dados.\n");
    const struct {
        const char* caso;
        bool pasta;
        QString texto;
    } casos[] = {
        {"a folder in its place", true,
         inicio + "Erro Nº 70 - Permissão de acesso negada...\nNa pasta de dados existe uma pasta chamada "
                  "\"server.inf\" no lugar desse ficheiro."},
        {"a full disk", false, inicio + "Erro Nº 61 - O disco está cheio..."},
    };
    for (const auto& c : casos) {
        TempDataFolder data;
        PinnedClock clock;
        MessageRecorder messages;
        if (c.pasta) {
            // A folder of that name cannot be opened as a file, which gives error 70 and the extra
            // sentence about the folder.
            ASSERT_TRUE(QDir(data.path()).mkdir(QStringLiteral("server.inf")));
            EXPECT_FALSE(Serv::Reservar(nullptr)) << c.caso;
        } else {
            const FileSizeLimit full(1);
            // Checked first, since without the limit the reservation would succeed and the failure
            // below would point to the wrong cause.
            ASSERT_TRUE(full.active());
            EXPECT_FALSE(Serv::Reservar(nullptr)) << c.caso;
        }
        // One message and no second one saying "busy".
        ASSERT_EQ(messages.shown.size(), 1) << c.caso;
        EXPECT_EQ(messages.shown[0].icon, QMessageBox::Critical) << c.caso;
        EXPECT_EQ(messages.shown[0].text, c.texto) << c.caso;
    }
}

TEST(Servidor, ADataFolderWithWorkingFileLocksIsAcceptedAndLeftAsItWas)
{
    TempDataFolder data;
    // A Failure that tests as false means the locks work.
    EXPECT_FALSE(Servidor::VerificarBloqueios());
    // An empty listing shows that neither the probe nor a "server.inf" stays behind.
    EXPECT_EQ(QDir(data.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), QStringList{});
}

// A shared folder whose server "grants" every lock without excluding anyone is
// refused at start, with the whole reason, and the probe leaves nothing behind.
TEST(Servidor, ADataFolderWhoseLocksExcludeNobodyIsRefused)
{
    TempDataFolder data;
    FileLock::setIgnoredForTests(true);
    const Failure f = Servidor::VerificarBloqueios();
    // The setting is static and outlives this test, so it is put back right after the call, before
    // anything is checked.
    FileLock::setIgnoredForTests(false);
    EXPECT_EQ(f.text, "A pasta de dados \"" + QDir::toNativeSeparators(QDir::currentPath()) +
                          "\" não permite os bloqueios de ficheiros com que os postos de trabalho se coordenam.\n"
                          "Sem eles, dois postos poderiam gravar os mesmos ficheiros ao mesmo tempo e perder dados: "
                          "o programa não pode trabalhar nesta pasta.\n"
                          "Use uma pasta partilhada que permita bloqueios de ficheiros.");
    EXPECT_EQ(QDir(data.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), QStringList{});
}
