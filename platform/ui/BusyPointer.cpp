#include "platform/ui/BusyPointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
bool g_busy = false;
}

namespace BusyPointer {

void set()
{
    if (g_busy)
        return;
    g_busy = true;
    if (qGuiApp)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void clear()
{
    if (!g_busy)
        return;
    g_busy = false;
    if (qGuiApp)
        QGuiApplication::restoreOverrideCursor();
}

bool isSet() { return g_busy; }

}  // namespace BusyPointer
