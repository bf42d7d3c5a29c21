/*
 * Implements a two-state box with a caption, whose state shows in the square's fill, the position
 * of square and caption, and the order of the bevel colours. A click goes through the same
 * property write as a program's change and only then raises its event. Layout computes the resting
 * places first and applies the pressed move last, keeping the unmoved caption place for the next
 * layout. Positions stay in twips until painting, where one conversion serves both square and
 * caption.
 */
#include "OCX/Vindal/ChBx.h"

#include "OCX/frame/CaptionLayout.h"
#include "OCX/frame/ControlErrors.h"
#include "OCX/frame/ControlRegistry.h"
#include "platform/color/OleColor.h"
#include "platform/regional/Regional.h"
#include "platform/ui/Twips.h"

#include <QPainter>
#include <cmath>

namespace {
const BagDefaults& defaults()
{
    static const BagDefaults table{
        {QStringLiteral("BackColor"), OleColor::ButtonText},
        {QStringLiteral("ForeColor"), OleColor::ButtonText},
        {QStringLiteral("Enabled"), true},
        {QStringLiteral("Caption"), QStringLiteral("Caption")},
        {QStringLiteral("Pressed"), false},
        {QStringLiteral("LinInfDirCor"), 0xC0C0C0u},
        {QStringLiteral("LinSupEsqCor"), OleColor::ButtonText},
        {QStringLiteral("BorderSize"), QStringLiteral("BorderSize")},  // no number equals it: always written
        {QStringLiteral("MousePointer"), 0},
        {QStringLiteral("Alignment"), 0},
    };
    return table;
}

// Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, before the result is narrowed
// to 16 bits.
qint16 wholeTwips(double twips) { return ControlErrors::narrow16(qint64(Regional::roundHalfEven(twips))); }
}  // namespace

ChBx::ChBx(QWidget* parent) : CaptionControl(parent)
{
    fore_ = 0x3DB5F5;
    face_ = 0x404040;
    bevel_.upperLeft = 0x808080;
    bevel_.lowerRight = 0x2C2C2C;
    caption_ = QStringLiteral("TEXTO");
    resize(120, 34);  // 1800 × 510 twips
}

void ChBx::writePressed(bool on)
{
    const bool was = pressed_;
    pressed_ = on;
    notify(QStringLiteral("Pressed"));
    // The moves below are relative and the colours are exchanged, so running them for an unchanged
    // state would shift the elements again and undo the swap.
    if (on == was)
        return;
    const int move = on ? -PressedMove : PressedMove;
    square_ += QPointF(move, move);
    captionPos_ += QPointF(move, move);
    // Kept aside because the next write replaces the upper-left colour.
    const quint32 upperLeft = LinSupEsqCor();
    writeLinSupEsqCor(LinInfDirCor());
    writeLinInfDirCor(upperLeft);
    update();
}

// The state turns over before the event, so a Click handler already reads the new Pressed value.
void ChBx::clicked()
{
    writePressed(!pressed_);
    emit Click();
}

// At 1800 × 510 twips the square's top and left are 255 − 90 = 165, and a left-aligned caption
// starts at 165 + 180 + 40 = 385. Pressed, they become 145 and 365, while computedCaption keeps
// 385.
ChBx::Places ChBx::places(qint32 alignment, float W, float H, QSizeF caption, QPoint previous, bool pressed)
{
    Places p;
    const float top = H / 2 - SquareSide / 2;
    p.square = QPointF(top, top);
    p.computedCaption =
        QPoint(wholeTwips(CaptionLayout::left(alignment, W, caption.width(), top + SquareSide + 40, previous.x())),
               wholeTwips(CaptionLayout::centredTop(H, caption.height())));
    p.caption = p.computedCaption;
    if (pressed) {
        p.square -= QPointF(PressedMove, PressedMove);
        p.caption -= QPoint(PressedMove, PressedMove);
    }
    return p;
}

// The unmoved caption place goes in as the previous one and is stored again. Feeding back
// captionPos_ instead would let a pressed caption under another stored alignment creep 20 twips
// left with each layout.
void ChBx::placeElements()
{
    const Places p = places(alignment_, W(), H(), captionSize(), computedCaption_, pressed_);
    square_ = p.square;
    captionPos_ = p.caption;
    computedCaption_ = p.computedCaption;
}

// A caption at 385 twips rounds to pixel 26. Pressed, it stands at 365: adding 20 gives 26 again,
// and taking off the rounded move of 1 gives 25. Rounding 365 directly would give 24, a move of
// two pixels.
QPoint ChBx::pixelOf(QPointF twips) const
{
    auto px = [](double t) { return int(std::lround(t / Twips::PerPixel)); };
    const int moved = pressed_ ? PressedMove : 0;
    return QPoint(px(twips.x() + moved), px(twips.y() + moved)) - QPoint(px(moved), px(moved));
}

void ChBx::paintElements(QPainter& painter) { paintCaption(painter, pixelOf(captionPos_)); }

void ChBx::paintFront(QPainter& painter)
{
    const int side = int(SquareSide / Twips::PerPixel);
    const QRect square(pixelOf(square_), QSize(side, side));
    painter.fillRect(square, OleColor::toQColor(squareFill()));
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws one pixel beyond the rectangle's width and height, so the outline is
    // shrunk by one to stay on the filled 12 × 12 square.
    painter.drawRect(square.adjusted(0, 0, -1, -1));
}

void ChBx::readBag(const PropertyBag& bag)
{
    const BagReader in = reader(bag, defaults());
    face_ = in.colour(QStringLiteral("BackColor"));
    fore_ = in.colour(QStringLiteral("ForeColor"));
    captionEnabled_ = in.boolean(QStringLiteral("Enabled"));
    // This already lays out once, with the caption, state and alignment still to be read; the
    // layout at the end replaces that result.
    writeFont(in.font(QStringLiteral("Font")));
    caption_ = in.text(QStringLiteral("Caption"));
    pressed_ = in.boolean(QStringLiteral("Pressed"));
    readBorderSize(in);
    readPointer(in);
    // Set without writeAlignment's range check, so a value outside 0 to 2 can reach places().
    alignment_ = in.int16(QStringLiteral("Alignment"));
    bevel_.lowerRight = in.colour(QStringLiteral("LinInfDirCor"));
    bevel_.upperLeft = in.colour(QStringLiteral("LinSupEsqCor"));
    layoutControl();
}

void ChBx::writeBag(PropertyBag& bag) const
{
    BagWriter out(bag, defaults());
    out.colour(QStringLiteral("BackColor"), face_);
    out.colour(QStringLiteral("ForeColor"), fore_);
    out.boolean(QStringLiteral("Enabled"), captionEnabled_);
    out.font(QStringLiteral("Font"), font_);
    out.text(QStringLiteral("Caption"), caption_);
    out.boolean(QStringLiteral("Pressed"), pressed_);
    out.colour(QStringLiteral("LinInfDirCor"), bevel_.lowerRight);
    out.colour(QStringLiteral("LinSupEsqCor"), bevel_.upperLeft);
    writeBorderSizeKey(out);
    writePointer(out);
    out.int32(QStringLiteral("Alignment"), alignment_);
}

void Vindal_Register(ControlRegistry& registry)
{
    registry.add(QStringLiteral("Vindal.ChBx"), [](QWidget* parent) { return new ChBx(parent); });
}
