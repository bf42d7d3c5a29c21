#pragma once
// "Vindal.ChBx": the check box. A small square and a caption on a filled face
// inside the bevel; a click turns it over and then raises Click. On, the square
// is red, square and caption stand 20 twips up and left, and the two bevel
// colours are swapped, so the whole control looks pressed in. It takes no
// keyboard input.
#include "OCX/frame/CaptionControl.h"

#if defined(VINDAL_BUILD)
#define VINDAL_EXPORT Q_DECL_EXPORT
#else
#define VINDAL_EXPORT Q_DECL_IMPORT
#endif

class ControlRegistry;

class VINDAL_EXPORT ChBx : public CaptionControl {
    Q_OBJECT
    Q_PROPERTY(qint32 Alignment READ Alignment WRITE writeAlignment)
    Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE writeForeColor)
    Q_PROPERTY(quint32 Backcolor READ Backcolor WRITE writeBackcolor)
    Q_PROPERTY(quint32 LinSupEsqCor READ LinSupEsqCor WRITE writeLinSupEsqCor)
    Q_PROPERTY(quint32 LinInfDirCor READ LinInfDirCor WRITE writeLinInfDirCor)
    Q_PROPERTY(bool Enabled READ Enabled WRITE writeEnabled)
    Q_PROPERTY(bool Pressed READ Pressed WRITE writePressed)
    Q_PROPERTY(QString Caption READ Caption WRITE writeCaption)
    Q_PROPERTY(int BorderSize READ BorderSize WRITE writeBorderSize)
    Q_PROPERTY(int MousePointer READ MousePointer WRITE writeMousePointer)
    Q_PROPERTY(QFont Font READ Font WRITE writeFont)
public:
    static constexpr float SquareSide = 180;
    static constexpr int PressedMove = 20;
    static constexpr quint32 OnFill = 0x0000FF;   // red
    static constexpr quint32 OffFill = 0x000080;  // dark red

    explicit ChBx(QWidget* parent = nullptr);

    // A write turns the control over (moves, colour swap, square fill) only when
    // the state changes, and raises no Click; it is always notified.
    bool Pressed() const { return pressed_; }
    void writePressed(bool on);

    QPointF squarePos() const { return square_; }
    quint32 squareFill() const { return pressed_ ? OnFill : OffFill; }

    // Reads, in order: "BackColor", "ForeColor", "Enabled", "Font", "Caption",
    // "Pressed" (the state only: stored colours are already swapped), "BorderSize",
    // "MouseIcon", "MousePointer", "Alignment", "LinInfDirCor", "LinSupEsqCor",
    // then lays out. Writes "BackColor", "ForeColor", "Enabled", "Font",
    // "Caption", "Pressed", "LinInfDirCor", "LinSupEsqCor", "BorderSize",
    // "MouseIcon", "MousePointer", "Alignment".
    void readBag(const PropertyBag& bag) override;
    void writeBag(PropertyBag& bag) const override;

    struct Places {
        QPointF square;
        QPoint caption;
        QPoint computedCaption;  // before the pressed move; kept for the next layout
    };
    // The square stands as far from the left edge as from the top and bottom;
    // the caption 40 twips right of it (alignment 0), 80 twips inside the right
    // edge (1) or centred (2), at the computed left edge of the previous layout
    // for another stored alignment; centred in height, both rounded to whole
    // twips (halves to even). On, square and caption move 20 twips up and left.
    static Places places(qint32 alignment, float W, float H, QSizeF caption, QPoint previous, bool pressed);

protected:
    void clicked() override;
    void placeElements() override;
    void paintElements(QPainter& painter) override;
    void paintFront(QPainter& painter) override;

private:
    // The pixel of a place in twips. Square and caption are rounded at their
    // places when off and moved by one whole offset when on, so the press moves
    // both by the same number of pixels (20 twips alone round differently at
    // different places).
    QPoint pixelOf(QPointF twips) const;

    bool pressed_ = false;
    QPointF square_;
    QPoint computedCaption_;
};

extern "C" VINDAL_EXPORT void Vindal_Register(ControlRegistry& registry);
