#pragma once
// The outline shapes a control face can take: 0 rectangle, 1 square, 2 oval,
// 3 circle, 4 rounded rectangle, 5 rounded square. Square kinds take the smaller
// side of their box and stand centred in it.
#include "OCX/frame/OcxExport.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace OutlineShape {

enum Kind : qint16 { Rectangle = 0, Square, Oval, Circle, RoundedRectangle, RoundedSquare };

// A kind given as a number: rounded to the nearest whole number, halves to the
// even neighbour; outside 16 bits it overflows (error 6), outside 0 to 5 it is an
// invalid property value (error 380).
OCX_FRAME_EXPORT qint16 kindFromValue(double value);

// The shape's own box inside the control's box.
OCX_FRAME_EXPORT QRectF bounds(int kind, const QRectF& box);
// The corner radius of the rounded kinds (0 for the others).
OCX_FRAME_EXPORT double cornerRadius(int kind, const QRectF& bounds);

// Fills the shape and draws its solid outline `width` pixels wide inside its
// bounds; `box` is in pixels. Nothing is drawn outside the shape.
OCX_FRAME_EXPORT void paint(QPainter& painter, int kind, const QRectF& box, const QColor& fill, const QColor& outline,
                            int width);

}  // namespace OutlineShape
