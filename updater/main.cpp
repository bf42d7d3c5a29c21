// Novarel: installs the new main program from the update archive in the
// folder it is started in, and starts it. It reads no settings and takes no
// arguments; the data folder is never opened.
#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Kestrin/BtImg.h"
#include "OCX/frame/ControlRegistry.h"
#include "platform/ui/ProgramName.h"
#include "platform/widgets/QtPortuguese.h"
#include "updater/windows/Novarel.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ProgramName::set(QStringLiteral("Novarel"));
    QtPortuguese::install();

    Dunmar_Register(ControlRegistry::instance());
    Kestrin_Register(ControlRegistry::instance());
    auto* janela = new Novarel(QDir::currentPath(), UpdateInstaller::Roots::ofHome(QDir::homePath()));
    QObject::connect(janela, &WindowBase::unloaded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    janela->Form_Load();
    return app.exec();
}
