#pragma once
// The bevel of six lines around a control's face: Line1 top, Line2 bottom,
// Line3 right and Line4 left share the bevel width b; Line5 (inner bottom) and
// Line6 (inner right) are always one pixel wide. Line1 and Line4 take the upper-
// left colour, the four others the lower-right one, so the control looks sunk
// or raised. Geometry is in twips from the control's top-left corner.
#include "OCX/frame/OcxExport.h"

#include <QRect>
#include <QVariant>
#include <array>

class QPainter;

struct BevelSegment {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool visible = false;
    bool operator==(const BevelSegment&) const = default;
};

// Index i holds Line(i + 1).
using BevelLines = std::array<BevelSegment, 6>;

// Places the six lines for a control W × H twips with bevel width b; with the
// bevel hidden every line is hidden.
OCX_FRAME_EXPORT BevelLines bevelLines(float W, float H, int b, bool shown);

// The pixels a horizontal or vertical segment covers when drawn `width` pixels
// thick (15 twips to the pixel): the line's coordinate rounds to a pixel edge and
// the thickness lies about it, the extra pixel of an even width above or left.
OCX_FRAME_EXPORT QRect segmentPixels(const BevelSegment& segment, int width);

class OCX_FRAME_EXPORT Bevel {
public:
    quint32 upperLeft = 0;   // Line1, Line4
    quint32 lowerRight = 0;  // Line2, Line3, Line5, Line6
    qint16 width = 2;        // b
    bool shown = true;       // the visibility of Line1, which all six follow

    // The BorderSize property: b while shown, 0 while hidden.
    qint16 borderSize() const { return shown ? width : 0; }
    // A positive value sets b and shows the lines, 0 hides them and a negative
    // value changes nothing; true when the control must be laid out again.
    bool writeBorderSize(qint16 value);
    // A stored positive value sets b and leaves the visibility alone, 0 hides the
    // lines; a negative value, or a key that holds no number, changes nothing.
    void readBorderSize(const QVariant& stored);

    BevelLines lines(float W, float H) const { return bevelLines(W, H, width, shown); }
    // Drawing order: the outer lines behind the control's own elements, the
    // inner lines in front of them.
    void paintOuter(QPainter& painter, float W, float H) const;
    void paintInner(QPainter& painter, float W, float H) const;
};
