#include "tests/support/UnprivilegedUser.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace UnprivilegedUser {

namespace {
constexpr const char* Marker = "LEDORA_TEST_UNPRIVILEGED";
}

bool inChild() { return qEnvironmentVariableIsSet(Marker); }

bool runHere()
{
    if (::geteuid() != 0)
        return true;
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
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QStringLiteral("--gtest_filter=%1.%2")
                               .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(Marker), QStringLiteral("1"));
    env.insert(QStringLiteral("TMPDIR"), scratch.path());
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
