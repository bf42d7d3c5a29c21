/*
 * Moves a label's state between its fields and a property bag, and places the caption. readBag and
 * writeBag run one shared key sequence and call readFaceKeys and writeFaceKeys between the caption
 * and the border size, where a derived label can put keys of its own. Both directions use the
 * table from defaults(), so a derived class supplies the defaults and inherits the sequence.
 */
#include "OCX/Dunmar/DarkLabel.h"

#include "OCX/frame/CaptionLayout.h"
#include "OCX/frame/ControlRegistry.h"
#include "platform/color/OleColor.h"

DarkLabel::DarkLabel(QWidget* parent) : CaptionControl(parent) {}

void DarkLabel::readBag(const PropertyBag& bag)
{
    const BagReader in = reader(bag, defaults());
    bevel_.lowerRight = in.colour(QStringLiteral("LinInfDirCor"));
    bevel_.upperLeft = in.colour(QStringLiteral("LinSupEsqCor"));
    face_ = in.colour(QStringLiteral("BackColor"));
    fore_ = in.colour(QStringLiteral("ForeColor"));
    captionEnabled_ = in.boolean(QStringLiteral("Enabled"));
    writeFont(in.font(QStringLiteral("Font")));
    caption_ = in.text(QStringLiteral("Caption"));
    // Runs before Alignment is read, so this layout still uses the old alignment; the new one
    // counts from the next layout on.
    layoutControl();
    readFaceKeys(in);
    readBorderSize(in);
    readPointer(in);
    alignment_ = in.int32(QStringLiteral("Alignment"));
    update();
}

void DarkLabel::writeBag(PropertyBag& bag) const
{
    BagWriter out(bag, defaults());
    out.colour(QStringLiteral("LinInfDirCor"), bevel_.lowerRight);
    out.colour(QStringLiteral("LinSupEsqCor"), bevel_.upperLeft);
    out.colour(QStringLiteral("BackColor"), face_);
    out.colour(QStringLiteral("ForeColor"), fore_);
    out.boolean(QStringLiteral("Enabled"), captionEnabled_);
    out.font(QStringLiteral("Font"), font_);
    out.text(QStringLiteral("Caption"), caption_);
    writeFaceKeys(out);
    writeBorderSizeKey(out);
    writePointer(out);
    out.int32(QStringLiteral("Alignment"), alignment_);
}

QPointF DarkLabel::captionPlace(qint32 alignment, float W, float H, QSizeF caption, QPointF previous)
{
    return QPointF(CaptionLayout::left(alignment, W, caption.width(), 50, previous.x()),
                   CaptionLayout::centredTop(H, caption.height()));
}

void DarkLabel::placeElements()
{
    // captionPos_ goes in as well as out: its old left edge is the fallback for an alignment
    // outside 0 to 2.
    captionPos_ = captionPlace(alignment_, W(), H(), captionSize(), captionPos_);
}

LabelEscuro::LabelEscuro(QWidget* parent) : DarkLabel(parent)
{
    // OLE colours hold red in the low byte, so 0x0080FF is orange (red 255, green 128, blue 0).
    fore_ = 0x0080FF;
    face_ = 0x404040;
    bevel_.upperLeft = 0x2A2A2A;
    bevel_.lowerRight = 0x808080;
    caption_ = QStringLiteral("TEXTO");
    resize(120, 34);  // 1800 × 510 twips
}

const BagDefaults& LabelEscuro::defaults() const
{
    // Built at the first call and shared by all labels of this class. The values differ from the
    // constructor's look: a new label's face, 0x404040, is unlike ButtonText and is therefore
    // stored.
    static const BagDefaults table{
        {QStringLiteral("LinInfDirCor"), OleColor::ButtonText},
        {QStringLiteral("LinSupEsqCor"), OleColor::ButtonText},
        {QStringLiteral("BackColor"), OleColor::ButtonText},
        {QStringLiteral("ForeColor"), OleColor::ButtonText},
        {QStringLiteral("Enabled"), true},
        {QStringLiteral("Caption"), QStringLiteral("Caption")},
        {QStringLiteral("BorderSize"), QStringLiteral("BorderSize")},  // no number equals it: always written
        {QStringLiteral("MousePointer"), 0},
        {QStringLiteral("Alignment"), 1},
    };
    return table;
}

void Dunmar_Register(ControlRegistry& registry)
{
    registry.add(QStringLiteral("Dunmar.LabelEscuro"), [](QWidget* parent) { return new LabelEscuro(parent); });
}
