#pragma once
// A framed control with a one-line caption: a transparent text that sizes
// itself to its text and font, never wraps, and is clipped by the control's
// edges. `Enabled` acts on the caption only (greyed when False); the control
// still takes clicks and raises its events. Mouse positions are in twips from
// the part under the pointer: the caption's corner over the caption, the
// control's corner elsewhere.
#include "OCX/frame/FramedControl.h"

#include <QFont>
#include <QPointF>

class OCX_FRAME_EXPORT CaptionControl : public FramedControl {
    Q_OBJECT
public:
    explicit CaptionControl(QWidget* parent = nullptr);

    // 0 left, 1 right, 2 centre; another value is refused (error 380) and
    // leaves everything as it was.
    qint32 Alignment() const { return alignment_; }
    void writeAlignment(qint32 value);
    quint32 ForeColor() const { return fore_; }
    void writeForeColor(quint32 colour);
    bool Enabled() const { return captionEnabled_; }
    void writeEnabled(bool enabled);
    QString Caption() const { return caption_; }
    void writeCaption(const QString& text);
    QFont Font() const { return font_; }
    void writeFont(const QFont& font);

    // The caption's place and size in twips (by default one line of its text).
    QPointF captionPos() const { return captionPos_; }
    virtual QSizeF captionSize() const;

signals:
    void Click();
    void DblClick();
    void MouseDown(qint16& Button, qint16& Shift, float& X, float& Y);
    void MouseMove(qint16& Button, qint16& Shift, float& X, float& Y);
    void MouseUp(qint16& Button, qint16& Shift, float& X, float& Y);

protected:
    // Places the caption (and the control's other elements) for the current size.
    virtual void placeElements() = 0;
    // A click on the control or its caption.
    virtual void clicked() { emit Click(); }

    void layoutControl() override { placeElements(); update(); }
    void paintElements(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    qint32 alignment_ = 0;
    quint32 fore_ = 0;
    bool captionEnabled_ = true;
    QString caption_;
    QFont font_;
    QPointF captionPos_;

private:
    using MouseSignal = void (CaptionControl::*)(qint16&, qint16&, float&, float&);
    void raiseMouse(MouseSignal signal, QMouseEvent* event, Qt::MouseButtons buttons);
    bool releaseEndsDoubleClick_ = false;
};
