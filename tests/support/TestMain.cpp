// Every test executable gets a QApplication (offscreen), a pinned-free clock, a
// per-run home, so no test touches the user's real folders, and the control
// libraries registered as the program registers them.
#include "OCX/ControlLibraries.h"
#include "OCX/frame/ControlMessage.h"
#include "OCX/frame/ControlRegistry.h"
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
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
