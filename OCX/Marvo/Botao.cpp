/*
 * Changes a button's look by exchanging its colour fields as the focus and the left mouse button
 * come and go. Each change has a partner that undoes it: focusChanged parks the face colour in
 * heldFace_ and later puts it back, while press and release cross over and restore the bevel
 * colours and move the caption. Layout sets the focus rectangle, and paintFront draws it while the
 * focus flag is on. A bag reading fills the colours and ends with a layout.
 */
#include "OCX/Marvo/Botao.h"

#include "OCX/frame/ControlRegistry.h"
#include "platform/color/OleColor.h"
#include "platform/ui/Twips.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace {
const BagDefaults& defaults()
{
    static const BagDefaults table{
        {QStringLiteral("LinInfDirCor"), OleColor::ButtonText},
        {QStringLiteral("LinSupEsqCor"), OleColor::ButtonText},
        {QStringLiteral("BackColor"), OleColor::ButtonText},
        {QStringLiteral("CorFoco"), OleColor::ButtonText},
        {QStringLiteral("CorEnabled"), OleColor::ButtonText},
        {QStringLiteral("ForeColorFoco"), OleColor::ButtonText},
        {QStringLiteral("ForeColor"), OleColor::ButtonText},
        {QStringLiteral("Enabled"), true},
        {QStringLiteral("Caption"), QStringLiteral("Caption")},
        {QStringLiteral("BorderSize"), QStringLiteral("BorderSize")},  // no number equals it: always written
        {QStringLiteral("MousePointer"), 0},
        {QStringLiteral("Alignment"), 2},
    };
    return table;
}
}  // namespace

// A caption box 80 twips narrower that starts at 40 leaves equal margins: a control of 1800 twips
// gets a box of 1720.
Botao::Botao(QWidget* parent) : PushButton(parent, 80, 40)
{
    caption_ = QStringLiteral("Botão");
    captionColour_ = 0xFFFFFF;
    fore_ = OleColor::ButtonText;
    foreFocus_ = OleColor::ButtonText;
    // Red is the low byte, so the focus colour is pure red and the resting face, 0x0000C0, a
    // darker red.
    focusColour_ = 0x0000FF;
    disabledColour_ = OleColor::ButtonFace;
    face_ = 0x0000C0;
    bevel_.upperLeft = 0xE0E0E0;
    bevel_.lowerRight = 0x404040;
    resize(120, 125);  // 1800 × 1875 twips
}

void Botao::readBag(const PropertyBag& bag)
{
    const BagReader in = reader(bag, defaults());
    // The two pressed fields hold the resting colours: a press applies them crossed over, a
    // release puts them back straight.
    bevel_.lowerRight = pressedLowerRight_ = in.colour(QStringLiteral("LinInfDirCor"));
    bevel_.upperLeft = pressedUpperLeft_ = in.colour(QStringLiteral("LinSupEsqCor"));
    focusColour_ = in.colour(QStringLiteral("CorFoco"));
    disabledColour_ = in.colour(QStringLiteral("CorEnabled"));
    face_ = in.colour(QStringLiteral("BackColor"));
    fore_ = captionColour_ = in.colour(QStringLiteral("ForeColor"));
    foreFocus_ = in.colour(QStringLiteral("ForeColorFoco"));
    setEnabled(in.boolean(QStringLiteral("Enabled")));
    writeFont(in.font(QStringLiteral("Font")));
    caption_ = in.text(QStringLiteral("Caption"));
    readBorderSize(in);
    readPointer(in);
    alignment_ = in.int32(QStringLiteral("Alignment"));
    // Has to follow the reading of ForeColor, which sets captionColour_ too.
    if (!isEnabled())
        captionColour_ = disabledColour_;
    layoutControl();
}

void Botao::writeBag(PropertyBag& bag) const
{
    BagWriter out(bag, defaults());
    out.colour(QStringLiteral("LinInfDirCor"), bevel_.lowerRight);
    out.colour(QStringLiteral("LinSupEsqCor"), bevel_.upperLeft);
    out.colour(QStringLiteral("BackColor"), face_);
    out.colour(QStringLiteral("CorFoco"), focusColour_);
    out.colour(QStringLiteral("CorEnabled"), disabledColour_);
    out.colour(QStringLiteral("ForeColorFoco"), foreFocus_);
    out.colour(QStringLiteral("ForeColor"), fore_);
    out.boolean(QStringLiteral("Enabled"), isEnabled());
    out.font(QStringLiteral("Font"), font_);
    out.text(QStringLiteral("Caption"), caption_);
    writeBorderSizeKey(out);
    writePointer(out);
    out.int32(QStringLiteral("Alignment"), alignment_);
}

void Botao::placeElements()
{
    focusRect_ = QRectF(50, 50, W() - 100, H() - 100);
    placeCaption();
}

void Botao::focusChanged(bool in)
{
    if (in) {
        // Calls must alternate: a second entry without a leave between would save the focus colour
        // as the face.
        heldFace_ = face_;
        face_ = focusColour_;
    } else {
        face_ = heldFace_;
    }
    focusRectShown_ = in;
    update();
}

void Botao::paintFront(QPainter& painter)
{
    if (!focusRectShown_)
        return;
    const QRectF r(focusRect_.topLeft() / Twips::PerPixel, focusRect_.size() / Twips::PerPixel);
    painter.save();
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws one pixel beyond the rectangle's width and height, hence the − 1. For
    // a control 1800 twips wide, 50 and 1700 twips round to 3 and 113 pixels, and 112 is passed as
    // the width.
    painter.drawRect(QRect(int(std::lround(r.left())), int(std::lround(r.top())), int(std::lround(r.width())) - 1,
                           int(std::lround(r.height())) - 1));
    painter.restore();
}

void Botao::mousePressEvent(QMouseEvent* event)
{
    // buttons() must hold the left button alone, so a left press while another button is down
    // changes nothing here.
    if (event->button() == Qt::LeftButton && event->buttons() == Qt::LeftButton) {
        bevel_.upperLeft = pressedLowerRight_;
        bevel_.lowerRight = pressedUpperLeft_;
        captionPos_ += QPointF(20, 20);
        update();
    }
    PushButton::mousePressEvent(event);
}

void Botao::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        bevel_.upperLeft = pressedUpperLeft_;
        bevel_.lowerRight = pressedLowerRight_;
        // The layout works out the caption's place afresh instead of subtracting 20, so a release
        // whose press moved nothing does not shift it the other way.
        layoutControl();
    }
    PushButton::mouseReleaseEvent(event);
}

void Marvo_Register(ControlRegistry& registry)
{
    registry.add(QStringLiteral("Marvo.Botao"), [](QWidget* parent) { return new Botao(parent); });
}
