#pragma once
// How a control tells its user something: through the host program's one
// message path (MsgBox), which the host installs before it builds its first
// control. The control libraries cannot reach that path themselves; with none
// installed the message is only logged.
#include "OCX/frame/OcxExport.h"

#include <QString>

class QWidget;

namespace ControlMessage {

using Show = void (*)(QWidget* control, const QString& text);

OCX_FRAME_EXPORT void install(Show show);
OCX_FRAME_EXPORT void show(QWidget* control, const QString& text);

}  // namespace ControlMessage
