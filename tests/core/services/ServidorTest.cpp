#include "core/server/Serv.h"
#include "core/server/Servidor.h"
#include "platform/time/Clock.h"
#include "tests/support/TempDataFolder.h"

#include <QProcess>
#include <functional>
#include <gtest/gtest.h>

namespace {
const QByteArray Free("\xFF\xFF", 2);
const QByteArray Taken("\x00\x00", 2);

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
        if (onStep)
            onStep(n);
    }
    void esconder() override { hidden = true; }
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
    EXPECT_EQ(Clock::elapsedMs(), start);
    EXPECT_EQ(data.bytes("server.inf"), Taken);
    Servidor::LibertarServidor();
    EXPECT_EQ(data.bytes("server.inf"), Free);
}

TEST(Servidor, FirstTestCountsAnyFlagButZeroAsFree)
{
    const struct {
        const char* name;
        QByteArray flag;  // empty: no file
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
        if (!c.flag.isNull())
            data.writeBytes("server.inf", c.flag);
        EXPECT_EQ(Servidor::TentarReservar(true), c.free);
        EXPECT_EQ(data.bytes("server.inf"), Taken);
    }
}

TEST(Servidor, HeldLockIsNotTakenOverAfterTheWait)
{
    TempDataFolder data;
    PinnedClock clock;
    data.writeBytes("server.inf", Taken);
    FakeNotice notice;
    // While waiting, a flag of 1 is not free.
    notice.onStep = [&](int n) {
        if (n == 3)
            data.writeBytes("server.inf", QByteArray("\x01\x00", 2));
    };
    const qint64 start = Clock::elapsedMs();
    EXPECT_FALSE(Servidor::ReservarServidor(&notice));
    EXPECT_EQ(notice.shown, 1);
    EXPECT_EQ(notice.steps, (QList<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(notice.hidden);
    EXPECT_GT(Clock::elapsedMs() - start, 6000);
    EXPECT_LT(Clock::elapsedMs() - start, 6500);
    EXPECT_EQ(data.bytes("server.inf"), QByteArray("\x01\x00", 2));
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
    EXPECT_EQ(notice.steps, (QList<int>{0, 1, 2}));
    EXPECT_TRUE(notice.hidden);
    EXPECT_EQ(data.bytes("server.inf"), Taken);
}

TEST(Servidor, TwoProcessesNeverHoldTheLockTogether)
{
    TempDataFolder data;
    QProcess a, b;
    const QStringList args{data.path(), QStringLiteral("300")};
    a.start(QStringLiteral(SERVER_CONTENDER), args);
    b.start(QStringLiteral(SERVER_CONTENDER), args);
    ASSERT_TRUE(a.waitForFinished(60000));
    ASSERT_TRUE(b.waitForFinished(60000));
    EXPECT_EQ(a.exitCode(), 0) << "the two holders overlapped";
    EXPECT_EQ(b.exitCode(), 0) << "the two holders overlapped";
    EXPECT_GT(a.readAllStandardOutput().trimmed().toInt(), 0);
    EXPECT_GT(b.readAllStandardOutput().trimmed().toInt(), 0);
    EXPECT_EQ(data.bytes("server.inf"), Free);
}

TEST(Serv, NoticeCountsTheSecondsAndHidesAfterTheWait)
{
    TempDataFolder data;
    PinnedClock clock;
    data.writeBytes("server.inf", Taken);
    Serv notice;
    bool shownWhileWaiting = false;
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
    EXPECT_FALSE(Servidor::ReservarServidor(&spy));
    EXPECT_TRUE(shownWhileWaiting);
    EXPECT_EQ(notice.contador(), "6");
    EXPECT_FALSE(notice.isVisible());
}
