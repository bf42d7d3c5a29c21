/*
 * Lets a test that root started run under accounts whose file permissions really bind, since root
 * gets past them. The root process sets up folders with chosen owners and modes, then starts its
 * own executable again through setpriv, filtered to the current test, and records that child's
 * failures as its own. The child takes the same calls in the test body but finds the marker
 * variable, so it gets the go-ahead or its turn number instead of starting another child. Folder
 * and turn reach it through environment variables; in the parent, two global pointers keep the
 * folders alive between calls.
 */
#include "tests/support/UnprivilegedUser.h"

#include "platform/fs/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace UnprivilegedUser {

namespace {
// Only whether this variable is set counts; its value is not read.
constexpr const char* Marker = "LEDORA_TEST_UNPRIVILEGED";
constexpr const char* Prepared = "LEDORA_TEST_PREPARED_FOLDER";

// Runs `prepare` in `folder` (the current folder meanwhile), then gives what
// it wrote the modes `file` and `dir`.
void prepareIn(const QString& folder, const std::function<void()>& prepare, QFile::Permissions file,
               QFile::Permissions dir)
{
    const QString before = QDir::currentPath();
    Paths::setCurrent(folder);
    prepare();
    Paths::setCurrent(before);
    // The modes come after `prepare` has written, because read-only modes set earlier could stop
    // its own writes. The iterator gives the entries below `folder` but not `folder` itself, whose
    // owner and mode are left to the caller.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo e(it.next());
        // Setting permissions through a link would change its target, which may lie outside the
        // folder.
        if (!e.isSymLink())
            QFile::setPermissions(e.filePath(), e.isDir() ? dir : file);
    }
}

QTemporaryDir* g_here = nullptr;  // the prepared folder of a run as this account
QTemporaryDir* g_turns = nullptr;  // the folders of the last turns, kept for the parent to check

constexpr const char* Turn = "LEDORA_TEST_TURN";

// Runs the current test again in a child process as `uid`/`gid` with the
// supplementary `groups` (none: cleared), `env` added; true when it passed.
bool runChild(unsigned uid, unsigned gid, const QString& groups, const QString& workingFolder,
              const QProcessEnvironment& extra, const QString& who)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QStringLiteral("--gtest_filter=%1.%2")
                               .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(Marker), QStringLiteral("1"));
    // Inserted after the inherited environment, so that these values win over variables of the
    // same name, such as TMPDIR.
    env.insert(extra);
    QProcess child;
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(workingFolder);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=%1").arg(uid), QStringLiteral("--regid=%1").arg(gid),
                 groups.isEmpty() ? QStringLiteral("--clear-groups") : QStringLiteral("--groups=") + groups,
                 QStringLiteral("--"), QCoreApplication::applicationFilePath(), filter});
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
        ADD_FAILURE() << "the test did not finish as " << who.toStdString();
        return false;
    }
    const QByteArray output = child.readAll();
    const bool exited = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    // The exit code alone is not enough: a filter that matches nothing, or a skipped test, also
    // exits with 0. The summary line must count one test passed.
    const bool passed = output.contains("[  PASSED  ] 1 test");
    EXPECT_TRUE(exited) << output.toStdString();
    EXPECT_TRUE(passed) << "the test did not run as " << who.toStdString() << ":\n" << output.toStdString();
    return exited && passed;
}

bool giveTo(const QString& path, unsigned uid, unsigned gid, QFile::Permissions mode)
{
    return ::chown(QFile::encodeName(path).constData(), uid, gid) == 0 && QFile::setPermissions(path, mode);
}
}  // namespace

bool inChild() { return qEnvironmentVariableIsSet(Marker); }

bool runHere() { return runHere(std::function<void()>()); }

QString preparedFolder()
{
    // Only the parent of the last turns goes this way, to check what they left; a child is told
    // its folder by the environment.
    if (g_turns && !inChild())
        return g_turns->filePath(QStringLiteral("partilhada"));
    if (qEnvironmentVariableIsSet(Prepared))
        return qEnvironmentVariable(Prepared);
    return g_here ? g_here->path() : QString();
}

// True means that the caller is to go on with the test body in this process. As root the result is
// false even when the child passed: the body has already run there, and its failures are recorded
// here.
bool runHere(const std::function<void()>& prepare)
{
    const QFile::Permissions readable = QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther;
    const QFile::Permissions enterable =
        readable | QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;
    if (::geteuid() != 0) {
        if (prepare && !inChild()) {
            delete g_here;
            // preparedFolder() looks at g_turns first, so a pointer left there would hide the new
            // folder.
            delete std::exchange(g_turns, nullptr);
            g_here = new QTemporaryDir;
            prepareIn(g_here->path(), prepare, readable, enterable | QFile::WriteOwner | QFile::WriteUser);
        }
        return true;
    }
    // Without this stop, a child that kept root's rights would start a further child, and so on
    // without end.
    if (qEnvironmentVariableIsSet(Marker)) {
        ADD_FAILURE() << "still running as root after dropping to nobody";
        return false;
    }
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody) {
        ADD_FAILURE() << "there is no user nobody to run this test as";
        return false;
    }
    // A temporary folder of the child's own: its home and its data folders go there.
    QTemporaryDir scratch;
    // QTemporaryDir makes a folder that only its owner can enter, here root, so it has to change
    // owner before the child can use it.
    if (!scratch.isValid() || ::chown(QFile::encodeName(scratch.path()).constData(), nobody->pw_uid, nobody->pw_gid) != 0) {
        ADD_FAILURE() << "cannot prepare a folder for nobody";
        return false;
    }
    if (prepare) {
        // The files another account made, in a folder of nobody's.
        const QString folder = scratch.filePath(QStringLiteral("partilhada"));
        QDir().mkpath(folder);
        prepareIn(folder, prepare, readable | QFile::WriteOwner | QFile::WriteUser,
                  enterable | QFile::WriteOwner | QFile::WriteUser);
        // Only the folder itself changes owner; what `prepare` wrote stays root's. So nobody can
        // create, rename and remove entries in it, but cannot write into a prepared file, which
        // has mode 0644.
        if (::chown(QFile::encodeName(folder).constData(), nobody->pw_uid, nobody->pw_gid) != 0) {
            ADD_FAILURE() << "cannot give the prepared folder to nobody";
            return false;
        }
    }
    QProcessEnvironment env;
    env.insert(QStringLiteral("TMPDIR"), scratch.path());
    if (prepare)
        env.insert(QString::fromLatin1(Prepared), scratch.filePath(QStringLiteral("partilhada")));
    runChild(nobody->pw_uid, nobody->pw_gid, {}, scratch.path(), env, QStringLiteral("nobody"));
    return false;
}

// In a child this gives the number of its turn, from 0. The parent gets NotRoot when it cannot
// change accounts, otherwise TurnsDone, also after a failure, which is then already recorded in
// the test.
int inTurns(const std::function<void()>& prepare, int turns, bool setgid, unsigned umask)
{
    if (inChild())
        return qEnvironmentVariableIntValue(Turn);
    if (::geteuid() != 0)
        return NotRoot;
    const QFile::Permissions all = QFile::ReadOwner | QFile::ReadUser | QFile::WriteOwner | QFile::WriteUser |
                                   QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther;
    // Entries get 0664 and folders 0775: the group may write, others may only read and enter.
    const QFile::Permissions folders = all | QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;
    // The children's own temporary folders and the shared folder in one the
    // group may enter, kept for the parent's checks until the next test's.
    delete g_turns;
    g_turns = new QTemporaryDir;
    QTemporaryDir& scratch = *g_turns;
    const QString shared = scratch.filePath(QStringLiteral("partilhada"));
    if (!scratch.isValid() || !giveTo(scratch.path(), 0, SharedGroup, folders) || !QDir().mkpath(shared)) {
        ADD_FAILURE() << "cannot prepare a folder for the group";
        return TurnsDone;
    }
    prepareIn(shared, prepare, all, folders);
    const unsigned first = GroupAccounts[0];
    QDirIterator it(shared, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    bool given = giveTo(shared, first, SharedGroup, folders);
    // lchown changes a link itself and not its target. The call stands before `&& given` so that
    // it still runs for the remaining entries after one has failed.
    while (it.hasNext())
        given = ::lchown(QFile::encodeName(it.next()).constData(), first, SharedGroup) == 0 && given;
    // Qt's permission flags have no setgid bit, and giveTo() sets the mode through them, so the
    // bit is added after it. On Linux, what is created in such a folder takes the folder's group
    // instead of the creator's own.
    if (setgid) {
        struct stat st {};
        given = ::stat(QFile::encodeName(shared).constData(), &st) == 0 &&
                ::chmod(QFile::encodeName(shared).constData(), (st.st_mode & 07777) | S_ISGID) == 0 && given;
    }
    if (!given) {
        ADD_FAILURE() << "cannot give the folder to the group";
        return TurnsDone;
    }
    for (int turn = 0; turn < turns; ++turn) {
        // Turns 0, 2, 4 run as the first account, which owns the prepared files, and turns 1, 3, 5
        // as the second, which reaches them only through the group.
        const unsigned account = GroupAccounts[turn % 2];
        const QString own = scratch.filePath(QStringLiteral("conta%1").arg(account));
        QDir().mkpath(own);
        giveTo(own, account, account, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env;
        env.insert(QStringLiteral("TMPDIR"), own);
        env.insert(QStringLiteral("HOME"), own);
        env.insert(QString::fromLatin1(Prepared), shared);
        env.insert(QString::fromLatin1(Turn), QString::number(turn));
        // A child process inherits the umask, so it is set just around the start and put back for
        // the parent's own files. With 022, a file created as 0666 becomes 0644 and the group
        // cannot write to it.
        const mode_t before = ::umask(mode_t(umask));
        const bool passed = runChild(account, account, QString::number(SharedGroup), own, env,
                                     QStringLiteral("account %1 (turn %2)").arg(account).arg(turn));
        ::umask(before);
        // The turns share one folder, so a later turn would start from what the failed one left.
        if (!passed)
            break;
    }
    return TurnsDone;
}

QStringList notTheGroups(const QString& folder, bool setgid)
{
    QStringList wrong;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || S_ISLNK(st.st_mode))
            continue;
        const bool isFolder = S_ISDIR(st.st_mode);
        // The group needs 0060 on a file and 0070 on a folder, or 02070 with `setgid`. A file of
        // mode 0644 has only 0040 of its 0060 and is listed, with its path, owner, group and octal
        // mode.
        const mode_t needed = S_IRGRP | S_IWGRP | (isFolder ? S_IXGRP | (setgid ? S_ISGID : 0) : 0);
        if (st.st_gid != SharedGroup || (st.st_mode & needed) != needed)
            wrong << QStringLiteral("%1 %2:%3 %4")
                         .arg(QDir(folder).relativeFilePath(path))
                         .arg(st.st_uid)
                         .arg(st.st_gid)
                         .arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'));
    }
    // Directory order is not fixed; sorting gives a list that can be compared.
    wrong.sort();
    return wrong;
}

}  // namespace UnprivilegedUser
