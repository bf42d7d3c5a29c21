#include "core/files/KeptRecordFiles.h"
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

// Whatever happens to the file or the folder between two lookups, the second
// reads what the name leads to now.
TEST(KeptRecordFiles, ALookupReadsWhatTheNameLeadsToNow)
{
    struct Case {
        const char* what;
        std::function<void(TempDataFolder&)> change;
        double expected;
    };
    const std::vector<Case> cases = {
        {"nothing changed", [](TempDataFolder&) {}, 11},
#ifdef Q_OS_UNIX
        {"written in place by another process",
         [](TempDataFolder& d) { otherProcess(d.file("cobr.db_"), twoRecords(22), false); }, 22},
        {"replaced by another process (a new file renamed over it)",
         [](TempDataFolder& d) { otherProcess(d.file("cobr.db_"), twoRecords(33), true); }, 33},
#endif
        {"removed", [](TempDataFolder& d) { QFile::remove(d.file("cobr.db_")); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDataFolder data;
        data.writeBytes(QStringLiteral("cobr.db_"), twoRecords(11));
        EXPECT_EQ(lookup(), 11);
        c.change(data);
        EXPECT_EQ(lookup(), c.expected);
        EXPECT_EQ(lookup(), c.expected);  // and keeps reading it
    }
}

TEST(KeptRecordFiles, AnotherDataFolderIsReadThere)
{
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
