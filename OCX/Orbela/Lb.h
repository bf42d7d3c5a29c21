#pragma once
// "Orbela.Lb": the dark label with an outline-shape face (rectangle, square,
// oval, circle, rounded rectangle, rounded square) filled with Backcolor and
// outlined solid in a colour and width of its own. Every reading of a bag hides
// the six bevel lines, and a Shape above 0 hides them too; the shortcut bar's
// round buttons are rounded rectangles outlined in their bevel colour.
#include "OCX/Dunmar/DarkLabel.h"

#if defined(ORBELA_BUILD)
#define ORBELA_EXPORT Q_DECL_EXPORT
#else
#define ORBELA_EXPORT Q_DECL_IMPORT
#endif

class ORBELA_EXPORT Lb : public DarkLabel {
    Q_OBJECT
    Q_PROPERTY(qint32 Alignment READ Alignment WRITE writeAlignment)
    Q_PROPERTY(QPixmap MouseIcon READ MouseIcon WRITE writeMouseIcon)
    Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE writeForeColor)
    Q_PROPERTY(quint32 Backcolor READ Backcolor WRITE writeBackcolor)
    Q_PROPERTY(float Shape READ Shape WRITE writeShape)
    Q_PROPERTY(quint32 LinSupEsqCor READ LinSupEsqCor WRITE writeLinSupEsqCor)
    Q_PROPERTY(quint32 LinInfDirCor READ LinInfDirCor WRITE writeLinInfDirCor)
    Q_PROPERTY(bool Enabled READ Enabled WRITE writeEnabled)
    Q_PROPERTY(QString Caption READ Caption WRITE writeCaption)
    Q_PROPERTY(int BorderSize2 READ BorderSize2 WRITE writeBorderSize2)
    Q_PROPERTY(int BorderSize READ BorderSize WRITE writeBorderSize)
    Q_PROPERTY(int MousePointer READ MousePointer WRITE writeMousePointer)
    Q_PROPERTY(QFont Font READ Font WRITE writeFont)
public:
    explicit Lb(QWidget* parent = nullptr);

    void writeMouseIcon(const QPixmap& icon);
    // The kind as a number: rounded halves to even; above 0 it hides the bevel
    // lines and outlines the shape in LinInfDirCor. No new layout.
    float Shape() const { return kind_; }
    void writeShape(float value);
    // Also the outline's colour.
    void writeLinSupEsqCor(quint32 colour) override;
    // The outline's width in pixels (1 or more).
    qint16 BorderSize2() const { return outlineWidth_; }
    void writeBorderSize2(qint32 value);

    quint32 outlineColour() const { return outline_; }

protected:
    const BagDefaults& defaults() const override;
    void readFaceKeys(const BagReader& in) override;
    void writeFaceKeys(BagWriter& out) const override;
    void paintFace(QPainter& painter) override;

private:
    qint16 kind_ = 0;
    quint32 outline_ = 0xFFFFFF;
    qint16 outlineWidth_ = 1;
};

extern "C" ORBELA_EXPORT void Orbela_Register(ControlRegistry& registry);
