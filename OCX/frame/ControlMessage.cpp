/*
 * Passes messages to one installed function; a later install replaces it, and a null one restores
 * logging.
 */
#include "OCX/frame/ControlMessage.h"

#include <QDebug>

namespace ControlMessage {

namespace {
Show g_show = nullptr;
}  // namespace

void install(Show show) { g_show = show; }

void show(QWidget* control, const QString& text)
{
    if (g_show)
        g_show(control, text);
    else
        qWarning().noquote() << text;
}

}  // namespace ControlMessage
