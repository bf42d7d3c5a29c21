/*
 * Draws a text box inside one outline shape, adding the outline's kind, colour and width to the
 * state the base text box holds. Property writes and a bag read pass the kind and width through
 * the same two limiting helpers, so painting meets only values in range. Layout works out outline
 * and box in twips, and painting later turns the outline into pixels.
 */
#include "OCX/Tresko/TxtR.h"

#include "OCX/frame/ControlErrors.h"
#include "OCX/frame/ControlRegistry.h"
#include "OCX/frame/OutlineShape.h"
#include "platform/color/OleColor.h"
#include "platform/ui/Twips.h"

#include <QPainter>
#include <algorithm>

namespace {
const BagDefaults& defaults()
{
    static const BagDefaults table{
        {QStringLiteral("TipoBorda"), 1},
        {QStringLiteral("CorBorda"), OleColor::ButtonText},
        {QStringLiteral("BackColor"), OleColor::ButtonText},
        {QStringLiteral("BorderSize"), 1},
        {QStringLiteral("CorFoco"), OleColor::ButtonText},
        {QStringLiteral("CorEnabled"), OleColor::ButtonText},
        {QStringLiteral("Alinhamento"), 0},
        {QStringLiteral("ForeColorFoco"), OleColor::ButtonText},
        {QStringLiteral("ForeColor"), OleColor::ButtonText},
        {QStringLiteral("Enabled"), true},
        {QStringLiteral("AplicarFoco"), false},
        {QStringLiteral("ValData"), false},
        {QStringLiteral("ValNum"), false},
        {QStringLiteral("SoNumero"), false},
        {QStringLiteral("FormatarData"), QStringLiteral("dd-mm-yyyy")},
        {QStringLiteral("FormatarNum"), QStringLiteral("###,##0.00")},
        {QStringLiteral("Texto"), QStringLiteral("Texto")},
        {QStringLiteral("PassChar"), QString()},
        {QStringLiteral("MousePointer"), 0},
    };
    return table;
}

// The value is narrowed to 16 bits before it is judged: a negative one is refused, 0 to 4 pass
// unchanged and 7 becomes 4.
qint16 outlineKind(qint64 value)
{
    const qint16 kind = ControlErrors::narrow16(value);
    if (kind < 0)
        ControlErrors::invalidPropertyValue();
    return std::min<qint16>(kind, OutlineShape::RoundedRectangle);
}

qint16 outlineWidth(qint64 value) { return std::max<qint16>(ControlErrors::narrow16(value), 1); }
}  // namespace

TxtR::TxtR(QWidget* parent) : TextBox(parent)
{
    bevel_.shown = false;
    // Fixes the left edge and the height; the zero width stands until a layout finds room for the
    // box.
    setBox(QRectF(30, 0, 0, BoxHeight));
    resize(320, 240);  // 4800 × 3600 twips
}

void TxtR::writeTipoBorda(qint32 value)
{
    kind_ = outlineKind(value);
    update();
    notify(QStringLiteral("TipoBorda"));
}

void TxtR::writeCorBorda(quint32 colour)
{
    outlineColour_ = colour;
    update();
    notify(QStringLiteral("CorBorda"));
}

void TxtR::writeBorderSize(qint32 value)
{
    outlineWidth_ = outlineWidth(value);
    update();
    notify(QStringLiteral("BorderSize"));
}

// The three outline fields are set directly, so they raise no notification here, and one repaint
// at the end covers them. No new layout is asked for, since outline and box depend on the
// control's size alone.
void TxtR::readBag(const PropertyBag& bag)
{
    const BagReader in = reader(bag, defaults());
    outlineColour_ = in.colour(QStringLiteral("CorBorda"));
    kind_ = outlineKind(in.int16(QStringLiteral("TipoBorda")));
    outlineWidth_ = outlineWidth(in.int16(QStringLiteral("BorderSize")));
    readColourKeys(in);
    readBehaviourKeys(in);
    readPointer(in);
    update();
}

void TxtR::writeBag(PropertyBag& bag) const
{
    BagWriter out(bag, defaults());
    out.int16(QStringLiteral("TipoBorda"), kind_);
    out.colour(QStringLiteral("CorBorda"), outlineColour_);
    out.colour(QStringLiteral("BackColor"), face_);
    out.int16(QStringLiteral("BorderSize"), outlineWidth_);
    writeSharedKeys(out);
    writePointer(out);
}

// At 4800 × 3600 twips the outline is 4780 × 3580, and the box is 4740 wide with its top at 1800 −
// 117.5 = 1682.5. When a guard fails, the rectangle from the earlier layout stays.
void TxtR::layoutControl()
{
    if (fits(std::min(W(), H()) - 20))
        outline_ = QRectF(10, 10, W() - 20, H() - 20);
    if (fits(W() - 60))
        setBox(QRectF(30, H() / 2 - BoxHeight / 2, W() - 60, BoxHeight));
    update();
}

// Only the rectangle is converted from twips; outlineWidth_ already counts pixels.
void TxtR::paintFace(QPainter& painter)
{
    const QRectF pixels(outline_.topLeft() / Twips::PerPixel, outline_.size() / Twips::PerPixel);
    OutlineShape::paint(painter, kind_, pixels, OleColor::toQColor(face_), OleColor::toQColor(outlineColour_),
                        outlineWidth_);
}

void Tresko_Register(ControlRegistry& registry)
{
    registry.add(QStringLiteral("Tresko.TxtR"), [](QWidget* parent) { return new TxtR(parent); });
}
