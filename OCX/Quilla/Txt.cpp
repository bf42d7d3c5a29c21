/*
 * Stores, restores and lays out a text box framed by a two-colour bevel. One table of defaults
 * serves both reading and writing the property bag, so the two directions agree on what an absent
 * key means. Layout keeps the box 30 twips inside each edge, and registration lets the control be
 * created by name.
 */
#include "OCX/Quilla/Txt.h"

#include "OCX/frame/ControlRegistry.h"
#include "platform/color/OleColor.h"

namespace {
const BagDefaults& defaults()
{
    static const BagDefaults table{
        {QStringLiteral("LinInfDirCor"), OleColor::ButtonText},
        {QStringLiteral("LinSupEsqCor"), OleColor::ButtonText},
        {QStringLiteral("BackColor"), OleColor::ButtonText},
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
        {QStringLiteral("BorderSize"), QStringLiteral("BorderSize")},  // no number equals it: always written
        {QStringLiteral("MousePointer"), 0},
    };
    return table;
}
}  // namespace

Txt::Txt(QWidget* parent) : TextBox(parent)
{
    // These colours hold until a bag is read; the table's defaults for the same two keys differ
    // from them.
    bevel_.upperLeft = 0x808080;
    bevel_.lowerRight = 0xE0E0E0;
    resize(120, 125);  // 1800 × 1875 twips
}

void Txt::readBag(const PropertyBag& bag)
{
    const BagReader in = reader(bag, defaults());
    bevel_.lowerRight = in.colour(QStringLiteral("LinInfDirCor"));
    bevel_.upperLeft = in.colour(QStringLiteral("LinSupEsqCor"));
    readColourKeys(in);
    readBehaviourKeys(in);
    readBorderSize(in);
    readPointer(in);
    update();
}

void Txt::writeBag(PropertyBag& bag) const
{
    BagWriter out(bag, defaults());
    out.colour(QStringLiteral("LinInfDirCor"), bevel_.lowerRight);
    out.colour(QStringLiteral("LinSupEsqCor"), bevel_.upperLeft);
    out.colour(QStringLiteral("BackColor"), face_);
    writeSharedKeys(out);
    writeBorderSizeKey(out);
    writePointer(out);
}

void Txt::layoutControl()
{
    // Starts from the present box, so an extent that fits() refuses keeps its former value while
    // the other steps go on. At 1800 × 1875 twips the box becomes 1740 × 1815 at (30, 30); at a
    // width of 45, 45 - 60 is negative and the old width stays.
    QRectF box = box_;
    box.moveLeft(30);
    if (fits(W() - 60))
        box.setWidth(W() - 60);
    if (fits(H() - 60))
        box.setHeight(H() - 60);
    box.moveTop(30);
    setBox(box);
    update();
}

void Quilla_Register(ControlRegistry& registry)
{
    // The lambda captures nothing, so it stays valid however long the registry keeps it.
    registry.add(QStringLiteral("Quilla.Txt"), [](QWidget* parent) { return new Txt(parent); });
}
