// The main of every test program of model code: a plain QCoreApplication, as
// the demo data tool and command-line use run the model, so nothing here may
// take it for a GUI application. Like the GUI test main, it gives each run its
// own home, so no test touches the user's real folders or settings.
#include "platform/ui/ProgramName.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
    QCoreApplication app(argc, argv);
    ProgramName::set(ProgramName::Ledora);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
