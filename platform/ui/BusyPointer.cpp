#include "platform/ui/BusyPointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
bool g_busy = false;

// The pointer exists only under a GUI application: the model also runs under a
// plain QCoreApplication (the demo data tool, command-line use), whose object
// must never be taken for a QGuiApplication (qGuiApp only casts, it does not check).
bool hasPointer() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }
}  // namespace

namespace BusyPointer {

void set()
{
    if (g_busy)
        return;
    g_busy = true;
    if (hasPointer())
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void clear()
{
    if (!g_busy)
        return;
    g_busy = false;
    if (hasPointer())
        QGuiApplication::restoreOverrideCursor();
}

bool isSet() { return g_busy; }

}  // namespace BusyPointer
