// Ledora: registers the custom controls and every window, then loads the main
// window, whose start-up does the rest. The data folder is the current folder.
#include "OCX/ControlLibraries.h"
#include "OCX/frame/ControlMessage.h"
#include "OCX/frame/ControlRegistry.h"
#include "app/Registration.h"
#include "core/server/Serv.h"
#include "core/windows/EventBoundary.h"
#include "core/windows/WindowRegistry.h"
#include "platform/ui/ProgramName.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/QtPortuguese.h"

#include <QApplication>

namespace {

// The last line of the event boundary: what escapes a control's own handler
// (a double click, a key, a menu command, a timer) is shown over its window
// like a click's failure, and the event loop goes on.
class Aplicacao : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        bool handled = true;
        auto* widget = qobject_cast<QWidget*>(receiver);
        EventBoundary::Run(widget ? widget->window() : QApplication::activeWindow(),
                           [&] { handled = QApplication::notify(receiver, event); });
        return handled;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    Aplicacao app(argc, argv);
    ProgramName::set(ProgramName::Ledora);
    QtPortuguese::install();  // Qt's own buttons and dialogs too

    ControlMessage::install(&MsgBox::plain);
    // Without working file locks every later lock would read as busy, or two
    // workstations could write at once: refuse the folder at once instead.
    if (const Failure f = Servidor::VerificarBloqueios(); f) {
        MsgBox::critical(nullptr, f.text);
        return 1;
    }
    Serv::AvisarTomadas();
    ControlLibraries::registerAll(ControlRegistry::instance());
    WindowRegistry& windows = WindowRegistry::instance();
    Registration::RegistarJanelas(windows);
    // The start-up runs before the event loop: what it raises is shown like a
    // handler's failure, and the program ends only when no main window stands.
    bool aberta = false;
    EventBoundary::Run(nullptr, [&] { aberta = windows.load(QStringLiteral("soc")) != nullptr; });
    if (!aberta)
        return 1;
    // Closing the main window ends the program even while other windows are shown.
    QApplication::setQuitOnLastWindowClosed(false);
    return app.exec();
}
