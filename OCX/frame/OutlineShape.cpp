#include "OCX/frame/OutlineShape.h"

#include "OCX/frame/ControlErrors.h"
#include "platform/regional/Regional.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace OutlineShape {

qint16 kindFromValue(double value)
{
    const qint16 kind = ControlErrors::narrow16(qint64(Regional::roundHalfEven(value)));
    if (kind < Rectangle || kind > RoundedSquare)
        ControlErrors::invalidPropertyValue();
    return kind;
}

QRectF bounds(int kind, const QRectF& box)
{
    if (kind != Square && kind != Circle && kind != RoundedSquare)
        return box;
    const double side = std::min(box.width(), box.height());
    QRectF square(0, 0, side, side);
    square.moveCenter(box.center());
    return square;
}

double cornerRadius(int kind, const QRectF& bounds)
{
    if (kind != RoundedRectangle && kind != RoundedSquare)
        return 0;
    return std::min(bounds.width(), bounds.height()) / 6;
}

void paint(QPainter& painter, int kind, const QRectF& box, const QColor& fill, const QColor& outline, int width)
{
    // The shape stands on whole pixels (a box given in twips rarely does): a
    // line between two pixel rows would be smeared over both, and over three
    // once antialiased.
    const QRectF shape = bounds(kind, box);
    const QRectF outer(QPointF(std::round(shape.left()), std::round(shape.top())),
                       QPointF(std::round(shape.right()), std::round(shape.bottom())));
    // The pen straddles its path: inset by half its width, it stays inside the
    // shape and its straight edges fall on whole pixels.
    const double half = width / 2.0;
    const QRectF path = outer.adjusted(half, half, -half, -half);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(width > 0 ? QPen(outline, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin) : QPen(Qt::NoPen));
    painter.setBrush(fill);
    if (kind == Oval || kind == Circle) {
        painter.drawEllipse(path);
    } else {
        const double radius = std::max(0.0, cornerRadius(kind, outer) - half);
        painter.drawRoundedRect(path, radius, radius);
    }
    painter.restore();
}

}  // namespace OutlineShape
