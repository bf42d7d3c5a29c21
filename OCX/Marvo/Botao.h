#pragma once
// "Marvo.Botao": the colour button. A coloured face inside the bevel, a
// caption box 80 twips narrower than the control that wraps a long caption
// onto a second line, and a dotted focus rectangle. With the focus the face
// takes CorFoco and the caption ForeColorFoco; while the left button is held
// the bevel shows the pressed look (its two colours swapped) and the caption
// box stands 20 twips right and down.
#include "OCX/frame/PushButton.h"

#if defined(MARVO_BUILD)
#define MARVO_EXPORT Q_DECL_EXPORT
#else
#define MARVO_EXPORT Q_DECL_IMPORT
#endif

class ControlRegistry;

class MARVO_EXPORT Botao : public PushButton {
    Q_OBJECT
    Q_PROPERTY(qint16 esq MEMBER esq)
    Q_PROPERTY(qint16 topo MEMBER topo)
    Q_PROPERTY(qint32 Alignment READ Alignment WRITE writeAlignment)
    Q_PROPERTY(quint32 ForeColorFoco READ ForeColorFoco WRITE writeForeColorFoco)
    Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE writeForeColor)
    Q_PROPERTY(quint32 Backcolor READ Backcolor WRITE writeBackcolor)
    Q_PROPERTY(quint32 CorFoco READ CorFoco WRITE writeCorFoco)
    Q_PROPERTY(quint32 CorEnabled READ CorEnabled WRITE writeCorEnabled)
    Q_PROPERTY(quint32 LinSupEsqCor READ LinSupEsqCor WRITE writeLinSupEsqCor)
    Q_PROPERTY(quint32 LinInfDirCor READ LinInfDirCor WRITE writeLinInfDirCor)
    Q_PROPERTY(bool Enabled READ Enabled WRITE writeEnabled)
    Q_PROPERTY(QString Caption READ Caption WRITE writeCaption)
    Q_PROPERTY(int BorderSize READ BorderSize WRITE writeBorderSize)
    Q_PROPERTY(int MousePointer READ MousePointer WRITE writeMousePointer)
    Q_PROPERTY(QFont Font READ Font WRITE writeFont)
public:
    // Public variables of the host's; the control never sets or reads them.
    qint16 esq = 0;
    qint16 topo = 0;

    explicit Botao(QWidget* parent = nullptr);

    bool focusRectShown() const { return focusRectShown_; }
    QRectF focusRect() const { return focusRect_; }

    // Reads "LinInfDirCor" (also the pressed look's lower-right colour),
    // "LinSupEsqCor" (also its upper-left one), "CorFoco", "CorEnabled",
    // "BackColor", "ForeColor", "ForeColorFoco", "Enabled", "Font", "Caption",
    // "BorderSize", "MouseIcon", "MousePointer", "Alignment"; a disabled button
    // then shows its caption in CorEnabled, and it is laid out. Writes
    // "LinInfDirCor", "LinSupEsqCor", "BackColor", "CorFoco", "CorEnabled",
    // "ForeColorFoco", "ForeColor", "Enabled", "Font", "Caption", "BorderSize",
    // "MouseIcon", "MousePointer", "Alignment".
    void readBag(const PropertyBag& bag) override;
    void writeBag(PropertyBag& bag) const override;

signals:
    void MouseDown(qint16& Button, qint16& Shift, float& X, float& Y);
    void MouseMove(qint16& Button, qint16& Shift, float& X, float& Y);
    void MouseUp(qint16& Button, qint16& Shift, float& X, float& Y);

protected:
    // The focus rectangle at (50, 50), W − 100 × H − 100; the caption box at
    // left 40, W − 80 wide.
    void placeElements() override;
    void focusChanged(bool in) override;
    void paintFront(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // A double click is a second press and click; there is no DblClick.
    DoubleClick doubleClick() const override { return DoubleClick::SecondClick; }
    void raiseMouse(Mouse kind, qint16& button, qint16& shift, float& x, float& y) override
    {
        emitMouse(this, kind, button, shift, x, y);
    }

private:
    quint32 pressedUpperLeft_ = 0x0000FF;
    quint32 pressedLowerRight_ = 0x8000000Fu;  // the button face
    quint32 heldFace_ = 0;
    bool focusRectShown_ = false;
    QRectF focusRect_;
};

extern "C" MARVO_EXPORT void Marvo_Register(ControlRegistry& registry);
