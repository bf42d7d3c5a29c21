#pragma once
// Framed controls with a caption: the labels and the check box (CaptionControl)
// and the push buttons (PushButton) share the caption, its font and alignment,
// and the order in which a mouse press, release and double click reach the
// control (CaptionBase). Each declares only the events its users know, in their
// order: the host binds events by number.
#include "OCX/frame/FramedControl.h"

#include <QFont>
#include <QPointF>

class OCX_FRAME_EXPORT CaptionBase : public FramedControl {
    Q_OBJECT
public:
    // 0 left, 1 right, 2 centre; another value is refused (error 380) and
    // leaves everything as it was.
    qint32 Alignment() const { return alignment_; }
    void writeAlignment(qint32 value);
    quint32 ForeColor() const { return fore_; }
    QString Caption() const { return caption_; }
    void writeCaption(const QString& text);
    QFont Font() const { return font_; }
    void writeFont(const QFont& font);

    // The caption's place and size in twips (by default one line of its text).
    QPointF captionPos() const { return captionPos_; }
    virtual QSizeF captionSize() const;

protected:
    explicit CaptionBase(QWidget* parent);

    // Places the caption (and the control's other elements) for the current size.
    virtual void placeElements() = 0;
    // A left click released over the control (not the release of a double click
    // that raises an event of its own or nothing).
    virtual void clicked() = 0;

    // What a double click of the left button raises: DblClick (labels, check
    // box), a second press and click (colour button), or nothing beyond the press
    // (image button: one Click for a double click).
    enum class DoubleClick { Event, SecondClick, PressOnly };
    virtual DoubleClick doubleClick() const = 0;
    virtual void raiseDblClick() {}
    // The mouse events of the controls that have them. Positions are in twips
    // from the part under the pointer: the caption's corner over the caption,
    // the control's corner elsewhere.
    enum class Mouse { Down, Move, Up };
    virtual void raiseMouse(Mouse, qint16& /*button*/, qint16& /*shift*/, float& /*x*/, float& /*y*/) {}
    // raiseMouse for a control that declares MouseDown, MouseMove and MouseUp.
    template <class Control>
    static void emitMouse(Control* control, Mouse kind, qint16& button, qint16& shift, float& x, float& y)
    {
        switch (kind) {
        case Mouse::Down: emit control->MouseDown(button, shift, x, y); break;
        case Mouse::Move: emit control->MouseMove(button, shift, x, y); break;
        case Mouse::Up: emit control->MouseUp(button, shift, x, y); break;
        }
    }

    void layoutControl() override { placeElements(); update(); }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    qint32 alignment_ = 0;
    quint32 fore_ = 0;
    QString caption_;
    QFont font_;
    QPointF captionPos_;

private:
    void mouse(Mouse kind, QMouseEvent* event, Qt::MouseButtons buttons);
    bool releaseEndsDoubleClick_ = false;
};

// A caption that sizes itself to its text and font, never wraps and is clipped
// by the control's edges. `Enabled` acts on the caption only (greyed when
// False); the control still takes clicks and raises its events.
class OCX_FRAME_EXPORT CaptionControl : public CaptionBase {
    Q_OBJECT
public:
    explicit CaptionControl(QWidget* parent = nullptr);

    void writeForeColor(quint32 colour);
    bool Enabled() const { return captionEnabled_; }
    void writeEnabled(bool enabled);

signals:
    void Click();
    void DblClick();
    void MouseDown(qint16& Button, qint16& Shift, float& X, float& Y);
    void MouseMove(qint16& Button, qint16& Shift, float& X, float& Y);
    void MouseUp(qint16& Button, qint16& Shift, float& X, float& Y);

protected:
    void clicked() override { emit Click(); }
    DoubleClick doubleClick() const override { return DoubleClick::Event; }
    void raiseDblClick() override { emit DblClick(); }
    void raiseMouse(Mouse kind, qint16& button, qint16& shift, float& x, float& y) override
    {
        emitMouse(this, kind, button, shift, x, y);
    }
    void paintElements(QPainter& painter) override;
    // The caption, one line, its corner at the pixel `at`.
    void paintCaption(QPainter& painter, QPointF at);

    bool captionEnabled_ = true;
};
