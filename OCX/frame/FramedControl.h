#pragma once
// A control drawn on a filled face inside the six-line bevel. Drawing order,
// back to front: the face, the outer lines, the control's own elements, the
// inner lines, then anything the control keeps in front of all.
#include "OCX/frame/Bevel.h"
#include "OCX/frame/ControlBase.h"

class OCX_FRAME_EXPORT FramedControl : public ControlBase {
    Q_OBJECT
public:
    explicit FramedControl(QWidget* parent = nullptr);

    quint32 Backcolor() const { return face_; }
    void writeBackcolor(quint32 colour);
    // Upper and left lines (Line1, Line4); the read gives Line4's colour.
    quint32 LinSupEsqCor() const { return bevel_.upperLeft; }
    virtual void writeLinSupEsqCor(quint32 colour);
    // Lower and right lines (Line2, Line3, Line5, Line6); the read gives Line2's.
    quint32 LinInfDirCor() const { return bevel_.lowerRight; }
    void writeLinInfDirCor(quint32 colour);
    // b while the bevel is shown, 0 while hidden. A positive write sets b, shows
    // the lines and lays out again; 0 hides them; a negative value changes
    // nothing. Every write is notified.
    qint16 BorderSize() const { return bevel_.borderSize(); }
    void writeBorderSize(qint32 value);

    const Bevel& bevel() const { return bevel_; }

protected:
    // The bag's "BorderSize": written b while shown and 0 while hidden.
    void readBorderSize(const BagReader& in) { bevel_.readBorderSize(in.value(QStringLiteral("BorderSize"))); }
    void writeBorderSizeKey(BagWriter& out) const { out.int16(QStringLiteral("BorderSize"), bevel_.borderSize()); }

    virtual void paintFace(QPainter& painter);
    virtual void paintElements(QPainter&) {}
    virtual void paintFront(QPainter&) {}
    void paintEvent(QPaintEvent* event) override;

    Bevel bevel_;
    quint32 face_ = 0;
};
