/*
 * Shows one picture stretched over a button and changes it with the focus and the enabled state.
 * shown_ points at one of the button's own pixmap members, so a picture replaced in place appears
 * at the next repaint without being chosen again. Focus changes, enabled changes, the ImgNrm write
 * and a bag reading choose through showPicture, and paintElements draws the choice before the base
 * class paints. Press and release alter just pictureBox_, which a layout also sets back to the
 * whole control.
 */
#include "OCX/Kestrin/BtImg.h"

#include "OCX/frame/ControlErrors.h"
#include "OCX/frame/ControlRegistry.h"
#include "platform/color/OleColor.h"
#include "platform/regional/Regional.h"
#include "platform/ui/Twips.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace {
const BagDefaults& defaults()
{
    static const BagDefaults table{
        {QStringLiteral("BackColor"), OleColor::ButtonText},
        {QStringLiteral("CorFoco"), OleColor::ButtonText},
        {QStringLiteral("CorEnabled"), OleColor::ButtonText},
        {QStringLiteral("ForeColorFoco"), OleColor::ButtonText},
        {QStringLiteral("ForeColor"), OleColor::ButtonText},
        {QStringLiteral("Enabled"), true},
        {QStringLiteral("Caption"), QStringLiteral("Caption")},
        {QStringLiteral("MousePointer"), 0},
        {QStringLiteral("Alignment"), 2},
    };
    return table;
}

// The built-in pictures of a new button: 94 × 27 pixels, white above, the colour below.
QPixmap gradient(const QColor& colour)
{
    QPixmap picture(94, 27);
    QPainter painter(&picture);
    QLinearGradient fill(0, 0, 0, 27);
    fill.setColorAt(0, Qt::white);
    fill.setColorAt(1, colour);
    painter.fillRect(picture.rect(), fill);
    return picture;
}

// Halves go to the even neighbour, 2.5 to 2 and 3.5 to 4, before the value is narrowed to 16 bits.
qint16 wholeTwips(double twips) { return ControlErrors::narrow16(qint64(Regional::roundHalfEven(twips))); }

// The order must match the picture arrays in readBag and writeBag, which pair key i with picture
// i; a change in one place alone would store pictures under the wrong keys.
const QStringList& pictureKeys()
{
    static const QStringList keys{QStringLiteral("ImgNrm"), QStringLiteral("ImgFoc"), QStringLiteral("ImgEna"),
                                  QStringLiteral("ImgPas")};
    return keys;
}
}  // namespace

// The 120 is what the caption box loses in width and the 60 its left edge. hover_ can copy focus_
// because members are initialised in the order of their declaration, and focus_ comes first.
BtImg::BtImg(QWidget* parent)
    : PushButton(parent, 120, 60),
      normal_(gradient(Qt::blue)),
      focus_(gradient(Qt::yellow)),
      disabled_(gradient(Qt::red)),
      hover_(focus_)
{
    bevel_.shown = false;
    caption_ = QStringLiteral("Botão");
    captionColour_ = 0xFFFFFF;
    fore_ = 0x800000;
    foreFocus_ = 0xFFFFFF;
    focusColour_ = 0xFFFFFF;
    disabledColour_ = OleColor::ButtonFace;
    face_ = 0x80000005;  // the window colour
    resize(239, 216);  // 3585 × 3240 twips
}

void BtImg::showPicture(const QPixmap& picture)
{
    // Keeps the address, not a copy, so the argument has to be one of the button's own pictures,
    // which live as long as it does.
    shown_ = &picture;
    update();
}

void BtImg::writeImgNrm(const QPixmap& picture)
{
    normal_ = picture;
    showPicture(normal_);
    notify(QStringLiteral("ImgNrm"));
}

void BtImg::writeImgFoc(const QPixmap& picture)
{
    focus_ = picture;
    // Matters when the focus picture is on show: shown_ already points at it, and the repaint
    // brings up the new content.
    update();
    notify(QStringLiteral("ImgFoc"));
}

void BtImg::writeImgEna(const QPixmap& picture)
{
    disabled_ = picture;
    update();
    notify(QStringLiteral("ImgEna"));
}

void BtImg::writeImgPas(const QPixmap& picture)
{
    // No repaint, since showPicture is never called with hover_.
    hover_ = picture;
    notify(QStringLiteral("ImgPas"));
}

void BtImg::writeBorderSize(qint32 value)
{
    const qint16 width = ControlErrors::narrow16(value);
    if (width > 0) {
        penWidth_ = width;
        layoutControl();
    }
    notify(QStringLiteral("BorderSize"));
}

void BtImg::readBag(const PropertyBag& bag)
{
    const BagReader in = reader(bag, defaults());
    face_ = in.colour(QStringLiteral("BackColor"));
    focusColour_ = in.colour(QStringLiteral("CorFoco"));
    disabledColour_ = in.colour(QStringLiteral("CorEnabled"));
    // fore_ is the colour that gets stored, captionColour_ the one in use now, so the disabled
    // colour below can replace the second without losing the first.
    fore_ = captionColour_ = in.colour(QStringLiteral("ForeColor"));
    foreFocus_ = in.colour(QStringLiteral("ForeColorFoco"));
    setEnabled(in.boolean(QStringLiteral("Enabled")));
    writeFont(in.font(QStringLiteral("Font")));
    caption_ = in.text(QStringLiteral("Caption"));
    QPixmap* pictures[] = {&normal_, &focus_, &disabled_, &hover_};
    for (int i = 0; i < 4; ++i)
        if (bag.contains(pictureKeys()[i]))
            *pictures[i] = in.picture(pictureKeys()[i]);
    showPicture(normal_);
    readPointer(in);
    alignment_ = in.int32(QStringLiteral("Alignment"));
    // Comes after the pictures and ForeColor, because it replaces the normal picture and the
    // caption colour that they have just set.
    if (!isEnabled()) {
        showPicture(disabled_);
        captionColour_ = disabledColour_;
    }
    layoutControl();
}

void BtImg::writeBag(PropertyBag& bag) const
{
    BagWriter out(bag, defaults());
    out.colour(QStringLiteral("BackColor"), face_);
    out.colour(QStringLiteral("CorFoco"), focusColour_);
    out.colour(QStringLiteral("CorEnabled"), disabledColour_);
    out.colour(QStringLiteral("ForeColorFoco"), foreFocus_);
    out.colour(QStringLiteral("ForeColor"), fore_);
    out.boolean(QStringLiteral("Enabled"), isEnabled());
    out.font(QStringLiteral("Font"), font_);
    out.text(QStringLiteral("Caption"), caption_);
    const QPixmap* pictures[] = {&normal_, &focus_, &disabled_, &hover_};
    for (int i = 0; i < 4; ++i)
        bag.add(pictureKeys()[i], *pictures[i]);  // always written, an empty picture too
    writePointer(out);
    out.int32(QStringLiteral("Alignment"), alignment_);
}

void BtImg::placeElements()
{
    pictureBox_ = QRectF(0, 0, W(), H());
    // Has to precede the four assignments below, which copy the caption box and position it works
    // out.
    placeCaption();
    Comprimento = wholeTwips(captionBox_.width());
    Topo = wholeTwips(captionPos_.y());
    Esq = wholeTwips(captionPos_.x());
    AlturaI = wholeTwips(captionBox_.height());
}

void BtImg::focusChanged(bool in)
{
    if (in)
        showPicture(focus_);
    else
        showPicture(isEnabled() ? normal_ : disabled_);
}

// The focus plays no part here: a button enabled again shows the normal picture.
void BtImg::enabledChanged() { showPicture(isEnabled() ? normal_ : disabled_); }

void BtImg::paintElements(QPainter& painter)
{
    // The box is kept in twips, 15 to the pixel: 3585 × 3240 becomes 239 × 216.
    const QRectF box(pictureBox_.topLeft() / Twips::PerPixel, pictureBox_.size() / Twips::PerPixel);
    if (!shown_->isNull()) {
        // Stretched pictures are filtered, not sampled: a 94 × 27 picture over a
        // large button would otherwise show blocks and jagged edges.
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(box.toRect(), *shown_);
        painter.restore();
    }
    // Painted last, so that the base class's elements lie over the picture.
    PushButton::paintElements(painter);
}

void BtImg::mousePressEvent(QMouseEvent* event)
{
    // No test of the button: a press of any button shrinks the picture. A control 3585 twips wide
    // gets a picture box 3485 wide, starting at 50.
    pictureBox_ = QRectF(50, 50, W() - 100, H() - 100);
    update();
    PushButton::mousePressEvent(event);
}

void BtImg::mouseReleaseEvent(QMouseEvent* event)
{
    pictureBox_ = QRectF(0, 0, W(), H());
    update();
    PushButton::mouseReleaseEvent(event);
}

void Kestrin_Register(ControlRegistry& registry)
{
    registry.add(QStringLiteral("Kestrin.BtImg"), [](QWidget* parent) { return new BtImg(parent); });
}
