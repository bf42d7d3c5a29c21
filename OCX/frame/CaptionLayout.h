#pragma once
// Where a caption goes inside a control, in twips from the control's corner.
#include "OCX/frame/OcxExport.h"

#include <QtGlobal>

namespace CaptionLayout {

enum Alignment : qint32 { Left = 0, Right = 1, Centre = 2 };

// The left edge of a caption `w` wide in a control `W` wide: `leftAligned` for
// alignment 0, 80 twips inside the right edge for 1, centred for 2; any other
// (stored) alignment keeps `previous`. A caption wider than the control may start
// left of it.
OCX_FRAME_EXPORT double left(qint32 alignment, double W, double w, double leftAligned, double previous);

// The top edge of a caption `h` high, centred in a control `H` high.
inline double centredTop(double H, double h) { return H / 2 - h / 2; }

}  // namespace CaptionLayout
