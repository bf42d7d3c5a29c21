// Every window test executable gets a QApplication (offscreen), a pinned-free clock, a
// per-run home, so no test touches the user's real folders, and the control
// libraries registered as the program registers them.
#include "OCX/ControlLibraries.h"
#include "OCX/frame/ControlMessage.h"
#include "OCX/frame/ControlRegistry.h"
#include "core/windows/EventBoundary.h"
#include "platform/ui/ProgramName.h"
#include "platform/widgets/MsgBox.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ProgramName::set(ProgramName::Ledora);
    ControlMessage::install(&MsgBox::plain);
    ControlLibraries::registerAll(ControlRegistry::instance());
    // A failure of a file that a window caught and neither showed nor declared
    // tolerated is a fault, whatever the test was looking at.
    EventBoundary::setUntoldHook([](const QString& text) {
        ADD_FAILURE() << "a failure of a file was caught and not told: " << text.toStdString();
    });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
