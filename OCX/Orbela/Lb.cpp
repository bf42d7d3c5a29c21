/*
 * Gives the label a face drawn as an outline shape, with a kind, a colour and a width kept apart
 * from the bevel's. The base label's bag sequence calls readFaceKeys and writeFaceKeys midway, and
 * paintFace draws from the fields they and the property writes fill. The outline's colour comes
 * from the bevel: the upper-left one after a bag reading or a LinSupEsqCor write, the lower-right
 * one after a Shape above 0.
 */
#include "OCX/Orbela/Lb.h"

#include "OCX/frame/ControlErrors.h"
#include "OCX/frame/ControlRegistry.h"
#include "OCX/frame/OutlineShape.h"
#include "platform/color/OleColor.h"

#include <QPainter>

Lb::Lb(QWidget* parent) : DarkLabel(parent)
{
    fore_ = 0x800000;
    face_ = 0xFFFFFF;
    bevel_.upperLeft = 0xE1AA86;
    bevel_.lowerRight = 0xE1AA86;
    bevel_.width = 1;
    caption_ = QStringLiteral("TEXTO");
    resize(333, 261);  // 4995 × 3915 twips
}

void Lb::writeMouseIcon(const QPixmap& icon)
{
    setMouseIcon(icon);
    notify(QStringLiteral("MouseIcon"));
}

void Lb::writeShape(float value)
{
    kind_ = OutlineShape::kindFromValue(value);
    // Kind 0 touches neither the bevel nor the outline colour, so going back to 0 does not bring
    // hidden bevel lines back.
    if (kind_ > 0) {
        bevel_.shown = false;
        outline_ = bevel_.lowerRight;
    }
    update();
    notify(QStringLiteral("Shape"));
}

void Lb::writeLinSupEsqCor(quint32 colour)
{
    // Set before the base write, so that whatever this write sets off already finds the new
    // outline colour.
    outline_ = colour;
    DarkLabel::writeLinSupEsqCor(colour);
}

namespace {
// The outline refuses a width below one pixel.
qint16 outlineWidth(qint64 value)
{
    // Narrowed before the test, so the limit applies to the 16-bit value that is kept.
    const qint16 width = ControlErrors::narrow16(value);
    if (width < 1)
        ControlErrors::invalidPropertyValue();
    return width;
}
}  // namespace

void Lb::writeBorderSize2(qint32 value)
{
    outlineWidth_ = outlineWidth(value);
    notify(QStringLiteral("BorderSize2"));
    layoutControl();
}

const BagDefaults& Lb::defaults() const
{
    // BorderSize has a number as its default here, unlike in LabelEscuro's table.
    static const BagDefaults table{
        {QStringLiteral("LinInfDirCor"), OleColor::ButtonText},
        {QStringLiteral("LinSupEsqCor"), OleColor::ButtonText},
        {QStringLiteral("BackColor"), 0xFFFFFFu},
        {QStringLiteral("ForeColor"), OleColor::ButtonFace},
        {QStringLiteral("Enabled"), true},
        {QStringLiteral("Caption"), QStringLiteral("Caption")},
        {QStringLiteral("BorderSize2"), 1},
        {QStringLiteral("Shape"), 0},
        {QStringLiteral("BorderSize"), 1},
        {QStringLiteral("MousePointer"), 0},
        {QStringLiteral("Alignment"), 1},
    };
    return table;
}

// Between "Caption" and "BorderSize": the outline takes the upper-left colour
// just read, its width and kind are read (the shape refuses what it always
// refuses), and the bevel lines are hidden.
void Lb::readFaceKeys(const BagReader& in)
{
    outline_ = bevel_.upperLeft;
    outlineWidth_ = outlineWidth(in.int16(QStringLiteral("BorderSize2")));
    kind_ = OutlineShape::kindFromValue(in.int16(QStringLiteral("Shape")));
    bevel_.shown = false;
}

void Lb::writeFaceKeys(BagWriter& out) const
{
    // The outline's colour has no key: a reading takes it from LinSupEsqCor again.
    out.int16(QStringLiteral("BorderSize2"), outlineWidth_);
    out.int16(QStringLiteral("Shape"), kind_);
}

void Lb::paintFace(QPainter& painter)
{
    OutlineShape::paint(painter, kind_, rect(), OleColor::toQColor(face_), OleColor::toQColor(outline_),
                        outlineWidth_);
}

void Orbela_Register(ControlRegistry& registry)
{
    registry.add(QStringLiteral("Orbela.Lb"), [](QWidget* parent) { return new Lb(parent); });
}
