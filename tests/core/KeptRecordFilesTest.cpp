#include "core/files/KeptRecordFiles.h"
#include "platform/fs/SaveWholeFile.h"
#include "tests/support/TempDataFolder.h"

#include <QFile>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

constexpr int Length = 8;

// Record 2 of "cobr.db_" read through the kept file, as a lookup reads it.
double lookup()
{
    return KeptRecordFiles::with(QStringLiteral("cobr.db_"), Length, [](const RecordFile& f) {
        const QByteArray b = f.readBytes(2, 0, Length);
        double v = 0;
        std::memcpy(&v, b.constData(), sizeof v);
        return v;
    });
}

QByteArray twoRecords(double second)
{
    QByteArray b(2 * Length, '\0');
    std::memcpy(b.data() + Length, &second, sizeof second);
    return b;
}

// The recheck interval set for one test: a long one shows what is read at once,
// a zero one what is read once the interval has passed.
class RecheckInterval {
public:
    explicit RecheckInterval(std::chrono::milliseconds interval)
        : m_before(KeptRecordFiles::setRecheckInterval(interval))
    {}
    ~RecheckInterval() { KeptRecordFiles::setRecheckInterval(m_before); }
    RecheckInterval(const RecheckInterval&) = delete;
    RecheckInterval& operator=(const RecheckInterval&) = delete;

private:
    std::chrono::milliseconds m_before;
};

constexpr std::chrono::hours Long{1};

#ifdef Q_OS_UNIX
// Another workstation's program, a real process: writes `bytes` to `path`,
// either into the file as it is or as a new file renamed over it.
void otherProcess(const QString& path, const QByteArray& bytes, bool replace)
{
    const QByteArray target = QFile::encodeName(path), temporary = target + ".new";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = ::open(replace ? temporary.constData() : target.constData(), O_WRONLY | O_CREAT, 0666);
        const bool ok = fd >= 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size() &&
                        ::close(fd) == 0 && (!replace || ::rename(temporary.constData(), target.constData()) == 0);
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
#endif

}  // namespace

// Whatever another workstation does to the file, a lookup reads what the name
// leads to now: a write into the file at once (the read is a positioned read of
// the open file), a new file put in its place or its removal once the recheck
// interval has passed.
TEST(KeptRecordFiles, ALookupReadsWhatTheNameLeadsToNow)
{
    struct Case {
        const char* what;
        std::function<void(TempDataFolder&)> change;
        bool atOnce;
        double expected;
    };
    const std::vector<Case> cases = {
        {"nothing changed", [](TempDataFolder&) {}, true, 11},
#ifdef Q_OS_UNIX
        {"written in place by another process",
         [](TempDataFolder& d) { otherProcess(d.file("cobr.db_"), twoRecords(22), false); }, true, 22},
        {"replaced by another process (a new file renamed over it)",
         [](TempDataFolder& d) { otherProcess(d.file("cobr.db_"), twoRecords(33), true); }, false, 33},
#endif
        {"removed", [](TempDataFolder& d) { QFile::remove(d.file("cobr.db_")); }, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDataFolder data;
        data.writeBytes(QStringLiteral("cobr.db_"), twoRecords(11));
        const RecheckInterval interval(c.atOnce ? std::chrono::milliseconds(Long) : std::chrono::milliseconds(0));
        EXPECT_EQ(lookup(), 11);
        c.change(data);
        EXPECT_EQ(lookup(), c.expected);
        EXPECT_EQ(lookup(), c.expected);  // and keeps reading it
    }
}

// What this program itself writes is read by the next lookup, however long the
// recheck interval.
TEST(KeptRecordFiles, OwnChangesAreReadAtOnce)
{
    struct Case {
        const char* what;
        std::function<void()> change;
        double expected;
    };
    const std::vector<Case> cases = {
        {"the whole file saved anew", [] { ASSERT_FALSE(saveWholeFile(QStringLiteral("cobr.db_"), twoRecords(44))); },
         44},
        {"a record written",
         [] {
             RecordFile f(QStringLiteral("cobr.db_"), Length);
             ASSERT_TRUE(f.writeRecords(2, twoRecords(55).right(Length)));
         },
         55},
        {"removed and made again by a record write",
         [] {
             QFile::remove(QStringLiteral("cobr.db_"));
             RecordFile f(QStringLiteral("cobr.db_"), Length);
             ASSERT_TRUE(f.writeRecords(1, twoRecords(66)));
         },
         66},
    };
    const RecheckInterval interval(Long);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDataFolder data;
        data.writeBytes(QStringLiteral("cobr.db_"), twoRecords(11));
        EXPECT_EQ(lookup(), 11);
        c.change();
        EXPECT_EQ(lookup(), c.expected);
    }
}

TEST(KeptRecordFiles, AnotherDataFolderIsReadThere)
{
    const RecheckInterval interval(Long);  // a change of folder is seen at once
    TempDataFolder first;
    first.writeBytes(QStringLiteral("cobr.db_"), twoRecords(5));
    EXPECT_EQ(lookup(), 5);
    {
        TempDataFolder second;  // the current folder while it lives
        second.writeBytes(QStringLiteral("cobr.db_"), twoRecords(7));
        EXPECT_EQ(lookup(), 7);
    }
    EXPECT_EQ(lookup(), 5);  // back in the first folder
}
