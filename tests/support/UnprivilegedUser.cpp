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
#include <unistd.h>

namespace UnprivilegedUser {

namespace {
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
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo e(it.next());
        if (!e.isSymLink())
            QFile::setPermissions(e.filePath(), e.isDir() ? dir : file);
    }
}

QTemporaryDir* g_here = nullptr;  // the prepared folder of a run as this account
}  // namespace

bool inChild() { return qEnvironmentVariableIsSet(Marker); }

bool runHere() { return runHere(std::function<void()>()); }

QString preparedFolder()
{
    if (qEnvironmentVariableIsSet(Prepared))
        return qEnvironmentVariable(Prepared);
    return g_here ? g_here->path() : QString();
}

bool runHere(const std::function<void()>& prepare)
{
    const QFile::Permissions readable = QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther;
    const QFile::Permissions enterable =
        readable | QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;
    if (::geteuid() != 0) {
        if (prepare && !inChild()) {
            delete g_here;
            g_here = new QTemporaryDir;
            prepareIn(g_here->path(), prepare, readable, enterable | QFile::WriteOwner | QFile::WriteUser);
        }
        return true;
    }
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
        if (::chown(QFile::encodeName(folder).constData(), nobody->pw_uid, nobody->pw_gid) != 0) {
            ADD_FAILURE() << "cannot give the prepared folder to nobody";
            return false;
        }
    }
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QStringLiteral("--gtest_filter=%1.%2")
                               .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(Marker), QStringLiteral("1"));
    env.insert(QStringLiteral("TMPDIR"), scratch.path());
    if (prepare)
        env.insert(QString::fromLatin1(Prepared), scratch.filePath(QStringLiteral("partilhada")));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(scratch.path());
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=%1").arg(nobody->pw_uid), QStringLiteral("--regid=%1").arg(nobody->pw_gid),
                 QStringLiteral("--clear-groups"), QStringLiteral("--"), QCoreApplication::applicationFilePath(), filter});
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
        ADD_FAILURE() << "the test did not finish as nobody";
        return false;
    }
    const QByteArray output = child.readAll();
    EXPECT_TRUE(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << "the test did not run as nobody:\n" << output.toStdString();
    return false;
}

}  // namespace UnprivilegedUser
