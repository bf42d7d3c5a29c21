#pragma once
// "Kestrin.BtImg": the image button. A picture stretched over the whole control
// (the normal, focus or disabled one, as the state asks) with a caption box 120
// twips narrower than the control on top, which wraps a long caption onto a
// second line. While a mouse button is held on it the picture shrinks 50 twips
// on every side and the control's own background shows around it. No bevel,
// and no mouse events for the host: its events are Click, KeyPress, KeyUP and
// KeyDown, and a double click raises one Click (for its first click).
#include "OCX/frame/PushButton.h"

#include <QPixmap>

#if defined(KESTRIN_BUILD)
#define KESTRIN_EXPORT Q_DECL_EXPORT
#else
#define KESTRIN_EXPORT Q_DECL_IMPORT
#endif

class ControlRegistry;

class KESTRIN_EXPORT BtImg : public PushButton {
    Q_OBJECT
    Q_PROPERTY(qint16 Esq MEMBER Esq)
    Q_PROPERTY(qint16 Topo MEMBER Topo)
    Q_PROPERTY(qint16 Comprimento MEMBER Comprimento)
    Q_PROPERTY(qint16 AlturaI MEMBER AlturaI)
    Q_PROPERTY(qint32 Alignment READ Alignment WRITE writeAlignment)
    Q_PROPERTY(quint32 ForeColorFoco READ ForeColorFoco WRITE writeForeColorFoco)
    Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE writeForeColor)
    Q_PROPERTY(quint32 Backcolor READ Backcolor WRITE writeBackcolor)
    Q_PROPERTY(quint32 CorFoco READ CorFoco WRITE writeCorFoco)
    Q_PROPERTY(QPixmap ImgNrm READ ImgNrm WRITE writeImgNrm)
    Q_PROPERTY(QPixmap ImgFoc READ ImgFoc WRITE writeImgFoc)
    Q_PROPERTY(QPixmap ImgEna READ ImgEna WRITE writeImgEna)
    Q_PROPERTY(QPixmap ImgPas READ ImgPas WRITE writeImgPas)
    Q_PROPERTY(quint32 CorEnabled READ CorEnabled WRITE writeCorEnabled)
    Q_PROPERTY(bool Enabled READ Enabled WRITE writeEnabled)
    Q_PROPERTY(QString Caption READ Caption WRITE writeCaption)
    Q_PROPERTY(int BorderSize READ BorderSize WRITE writeBorderSize)
    Q_PROPERTY(int MousePointer READ MousePointer WRITE writeMousePointer)
    Q_PROPERTY(QFont Font READ Font WRITE writeFont)
public:
    // The caption box's left, top, width and height after the last layout, in
    // whole twips (halves to even); the host may write them, the next layout
    // overwrites them.
    qint16 Esq = 0;
    qint16 Topo = 0;
    qint16 Comprimento = 0;
    qint16 AlturaI = 0;

    explicit BtImg(QWidget* parent = nullptr);

    // Stored and shown at once, whatever the state.
    QPixmap ImgNrm() const { return normal_; }
    void writeImgNrm(const QPixmap& picture);
    // Stored only: shown at the next change of focus or enabled state.
    QPixmap ImgFoc() const { return focus_; }
    void writeImgFoc(const QPixmap& picture);
    QPixmap ImgEna() const { return disabled_; }
    void writeImgEna(const QPixmap& picture);
    // Stored and kept with the window, never shown.
    QPixmap ImgPas() const { return hover_; }
    void writeImgPas(const QPixmap& picture);
    // The width of the control's drawing pen (nothing draws with it): a value
    // above 0 is taken and lays the control out; others change nothing.
    qint16 BorderSize() const { return penWidth_; }
    void writeBorderSize(qint32 value);

    // What the control shows now: the picture and its box (twips).
    const QPixmap& shownPicture() const { return *shown_; }
    QRectF pictureBox() const { return pictureBox_; }

    // Reads "BackColor", "CorFoco", "CorEnabled", "ForeColor", "ForeColorFoco",
    // "Enabled", "Font", "Caption", "ImgNrm", "ImgFoc", "ImgEna", "ImgPas" (a
    // missing picture key keeps the picture the control has), "MouseIcon",
    // "MousePointer", "Alignment"; a disabled button then shows its disabled
    // picture and caption colour, and it is laid out. Writes "BackColor",
    // "CorFoco", "CorEnabled", "ForeColorFoco", "ForeColor", "Enabled", "Font",
    // "Caption", the four pictures (always), "MouseIcon", "MousePointer",
    // "Alignment".
    void readBag(const PropertyBag& bag) override;
    void writeBag(PropertyBag& bag) const override;

protected:
    // The picture over the whole control; the caption box at left 60, W − 120
    // wide; the four public variables.
    void placeElements() override;
    void focusChanged(bool in) override;
    void enabledChanged() override;
    void paintElements(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The second press of a double click shows the pressed look like any press.
    DoubleClick doubleClick() const override { return DoubleClick::PressOnly; }

private:
    void showPicture(const QPixmap& picture);

    QPixmap normal_, focus_, disabled_, hover_;
    const QPixmap* shown_ = &normal_;
    QRectF pictureBox_;
    qint16 penWidth_ = 1;
};

extern "C" KESTRIN_EXPORT void Kestrin_Register(ControlRegistry& registry);
