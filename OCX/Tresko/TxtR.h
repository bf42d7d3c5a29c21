#pragma once
// "Tresko.TxtR": the text box of "Quilla.Txt" drawn inside one outline shape
// (rectangle, square, oval, circle or, by default, rounded rectangle) instead of
// the bevel. The outline's background is the face: it takes the focus colour
// like the 3D box's face. The box keeps the height of a new instance (235
// twips) and stands centred in height.
#include "OCX/Quilla/TextBox.h"

#if defined(TRESKO_BUILD)
#define TRESKO_EXPORT Q_DECL_EXPORT
#else
#define TRESKO_EXPORT Q_DECL_IMPORT
#endif

class ControlRegistry;

class TRESKO_EXPORT TxtR : public TextBox {
    Q_OBJECT
    Q_PROPERTY(int Alinhamento READ Alinhamento WRITE writeAlinhamento)
    Q_PROPERTY(QString SelText READ SelText WRITE writeSelText)
    Q_PROPERTY(int SelStart READ SelStart WRITE writeSelStart)
    Q_PROPERTY(int SelLength READ SelLength WRITE writeSelLength)
    Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE writeForeColor)
    Q_PROPERTY(quint32 ForeColorFoco READ ForeColorFoco WRITE writeForeColorFoco)
    Q_PROPERTY(int TipoBorda READ TipoBorda WRITE writeTipoBorda)
    Q_PROPERTY(quint32 Backcolor READ Backcolor WRITE writeBackcolor)
    Q_PROPERTY(quint32 CorFoco READ CorFoco WRITE writeCorFoco)
    Q_PROPERTY(quint32 CorEnabled READ CorEnabled WRITE writeCorEnabled)
    Q_PROPERTY(quint32 CorBorda READ CorBorda WRITE writeCorBorda)
    Q_PROPERTY(bool SoNumero READ SoNumero WRITE writeSoNumero)
    Q_PROPERTY(bool Enabled READ Enabled WRITE writeEnabled)
    Q_PROPERTY(bool AplicarFoco READ AplicarFoco WRITE writeAplicarFoco)
    Q_PROPERTY(bool ValData READ ValData WRITE writeValData)
    Q_PROPERTY(bool ValNum READ ValNum WRITE writeValNum)
    Q_PROPERTY(QString FormatarNum READ FormatarNum WRITE writeFormatarNum)
    Q_PROPERTY(QString FormatarData READ FormatarData WRITE writeFormatarData)
    Q_PROPERTY(QString TEXTO READ Texto WRITE writeTexto)
    Q_PROPERTY(QString PassChar READ PassChar WRITE writePassChar)
    Q_PROPERTY(int BorderSize READ BorderSize WRITE writeBorderSize)
    Q_PROPERTY(int MousePointer READ MousePointer WRITE writeMousePointer)
    Q_PROPERTY(QFont Font READ Font WRITE writeFont)
public:
    static constexpr double BoxHeight = 235;

    explicit TxtR(QWidget* parent = nullptr);

    // 0 rectangle, 1 square, 2 oval, 3 circle, 4 rounded rectangle; above 4
    // gives 4, a negative value is refused (error 380). No new layout.
    qint16 TipoBorda() const { return kind_; }
    void writeTipoBorda(qint32 value);
    quint32 CorBorda() const { return outlineColour_; }
    void writeCorBorda(quint32 colour);
    // The outline's width in pixels: below 1 gives 1. No new layout.
    qint16 BorderSize() const { return outlineWidth_; }
    void writeBorderSize(qint32 value);

    QRectF outlineTwips() const { return outline_; }

    // Reads "CorBorda", "TipoBorda", "BorderSize", then the text box's keys from
    // "CorFoco" to "PassChar", "MouseIcon" and "MousePointer". Writes
    // "TipoBorda", "CorBorda", "BackColor", "BorderSize", then the same.
    void readBag(const PropertyBag& bag) override;
    void writeBag(PropertyBag& bag) const override;

protected:
    // The outline at (10, 10), W − 20 × H − 20; the box at left 30, W − 60 wide,
    // centred in height. Each of the two steps is guarded.
    void layoutControl() override;
    void paintFace(QPainter& painter) override;

private:
    qint16 kind_ = 4;
    quint32 outlineColour_ = 0x000000;
    qint16 outlineWidth_ = 1;
    QRectF outline_;
};

extern "C" TRESKO_EXPORT void Tresko_Register(ControlRegistry& registry);
