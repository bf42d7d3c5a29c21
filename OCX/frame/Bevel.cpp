/*
 * Computes, stores and paints the lines that frame a control. Geometry is worked out afresh from
 * size, width and visibility at each paint, then each visible line becomes a filled pixel
 * rectangle. Outer and inner lines are painted by separate calls, so the caller can draw its own
 * elements between them.
 */
#include "OCX/frame/Bevel.h"

#include "platform/color/OleColor.h"
#include "platform/ui/Twips.h"

#include <QPainter>
#include <cmath>

// For 1800 × 510 twips, width 2 puts the bottom line at 490 and the right one at 1780; width 1
// moves them to 500 and 1790 and hides the two inner lines.
BevelLines bevelLines(float W, float H, int b, bool shown)
{
    const bool thin = b == 1;
    const float bottom = thin ? H - 10 : H - 20;  // Line2's y
    const float right = thin ? W - 10 : W - 20;   // Line3's x
    BevelLines l;
    l[0] = thin ? BevelSegment{0, 0, right, 0, shown} : BevelSegment{0, 10, W, 10, shown};
    l[1] = {0, bottom, W, bottom, shown};
    l[2] = {right, 0, right, H - 20, shown};
    l[3] = thin ? BevelSegment{0, 20, 0, bottom, shown} : BevelSegment{10, 20, 10, H, shown};
    l[4] = {10, H - 10, W, H - 10, shown && !thin};
    l[5] = {W - 10, 10, W - 10, H - 20, shown && !thin};
    return l;
}

// QRect's corner points are inclusive, hence the − 1 at each far end. A horizontal line at 10
// twips rounds to pixel edge 1, so width 2 covers rows 0 and 1.
QRect segmentPixels(const BevelSegment& s, int width)
{
    auto px = [](float twips) { return int(std::lround(twips / Twips::PerPixel)); };
    const int from = -(width / 2);
    if (s.y1 == s.y2)
        return QRect(QPoint(px(std::min(s.x1, s.x2)), px(s.y1) + from),
                     QPoint(px(std::max(s.x1, s.x2)) - 1, px(s.y1) + from + width - 1));
    return QRect(QPoint(px(s.x1) + from, px(std::min(s.y1, s.y2))),
                 QPoint(px(s.x1) + from + width - 1, px(std::max(s.y1, s.y2)) - 1));
}

bool Bevel::writeBorderSize(qint16 value)
{
    if (value > 0) {
        width = value;
        shown = true;
        return true;
    }
    if (value == 0)
        shown = false;
    return false;
}

void Bevel::readBorderSize(const QVariant& stored)
{
    bool number = false;
    const int value = stored.toInt(&number);
    // toInt also accepts text such as "3", so the type test is what keeps strings out.
    if (!number || stored.typeId() == QMetaType::QString)
        return;
    if (value > 0)
        width = qint16(value);
    else if (value == 0)
        shown = false;
}

namespace {
void paintLines(QPainter& painter, const BevelLines& lines, std::initializer_list<int> which, const Bevel& bevel)
{
    for (int i : which) {
        const BevelSegment& s = lines[i];
        if (!s.visible)
            continue;
        const bool upperLeft = i == 0 || i == 3;
        const int w = i >= 4 ? 1 : bevel.width;
        painter.fillRect(segmentPixels(s, w), OleColor::toQColor(upperLeft ? bevel.upperLeft : bevel.lowerRight));
    }
}
}  // namespace

void Bevel::paintOuter(QPainter& painter, float W, float H) const
{
    // Later lines cover earlier ones: with width 2, the top and left lines win where they cross
    // the right and bottom ones.
    paintLines(painter, lines(W, H), {1, 2, 0, 3}, *this);
}

void Bevel::paintInner(QPainter& painter, float W, float H) const
{
    paintLines(painter, lines(W, H), {4, 5}, *this);
}
