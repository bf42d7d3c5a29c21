#pragma once
// A push button drawn by the control: a caption box of fixed width in which the
// caption wraps onto a second line when it is too long, caption colours that
// follow focus and enabled state, and the Enter key clicking it. Enabled acts
// on the whole control (a disabled button takes no mouse or keyboard input).
//
// Keys: KeyDown, then for a character key KeyPress, whose handler may change
// the key; when it leaves Enter (13), Click follows. KeyUP on release. Both
// buttons declare Click, KeyPress, KeyUP and KeyDown first and in this order;
// the colour button adds its mouse events after them.
#include "OCX/frame/CaptionControl.h"

class OCX_FRAME_EXPORT PushButton : public CaptionBase {
    Q_OBJECT
public:
    // The normal caption colour, painted into the caption at once whatever the state.
    void writeForeColor(quint32 colour);
    // Stored colours: they show at the next change of focus or enabled state.
    quint32 ForeColorFoco() const { return foreFocus_; }
    void writeForeColorFoco(quint32 colour);
    quint32 CorFoco() const { return focusColour_; }
    void writeCorFoco(quint32 colour);
    quint32 CorEnabled() const { return disabledColour_; }
    void writeCorEnabled(quint32 colour);
    // Notified, then the caption takes the disabled colour (False) or the normal one (True).
    bool Enabled() const { return isEnabled(); }
    void writeEnabled(bool on);

    quint32 captionColour() const { return captionColour_; }
    // The caption box (twips): its size is that of the box, not of the text.
    QSizeF captionSize() const override { return captionBox_; }

    // The lines a caption box `width` twips wide shows of a caption `m` twips
    // wide on one line: 1 while the caption is narrower than the box, 2 while it
    // fits twice the box (equality included), else 1 (the first wrapped line).
    static int captionLines(float width, float m);
    // The caption box for a control W × H: `W − inset` wide, one or two lines of
    // `oneLine` high as captionLines says, at `left`, centred in height.
    static QRectF captionBoxFor(float W, float H, QSizeF oneLine, float inset, float left);

signals:
    void Click();
    void KeyPress(qint16& KeyAscii);
    void KeyUP(qint16& KeyAscii, qint16& Shift);
    void KeyDown(qint16& KeyAscii, qint16& Shift);

protected:
    PushButton(QWidget* parent, float inset, float left);

    void clicked() override { emit Click(); }

    // Places the caption box for the current size and caption.
    void placeCaption();
    // The caption wrapped in its box, aligned by Alignment, clipped to the box.
    void paintElements(QPainter& painter) override;
    // What else a button shows with the focus (face, focus picture).
    virtual void focusChanged(bool) {}
    // What else a button shows after an Enabled write.
    virtual void enabledChanged() {}
    void showCaptionColour(quint32 colour);
    // The caption colour of a button without the focus.
    quint32 restingCaptionColour() const { return isEnabled() ? fore_ : disabledColour_; }

    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    quint32 foreFocus_ = 0;
    quint32 focusColour_ = 0;
    quint32 disabledColour_ = 0;
    quint32 captionColour_ = 0;
    QSizeF captionBox_;

private:
    float inset_, left_;
    bool focused_ = false;
};
