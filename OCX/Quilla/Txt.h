#pragma once
// "Quilla.Txt": the 3D text box, the entry field of every window. The text box
// sits 30 twips inside the bevel on a face painted in Backcolor.
#include "OCX/Quilla/TextBox.h"

class ControlRegistry;

class QUILLA_EXPORT Txt : public TextBox {
    Q_OBJECT
    Q_PROPERTY(int Alinhamento READ Alinhamento WRITE writeAlinhamento)
    Q_PROPERTY(QString SelText READ SelText WRITE writeSelText)
    Q_PROPERTY(int SelStart READ SelStart WRITE writeSelStart)
    Q_PROPERTY(int SelLength READ SelLength WRITE writeSelLength)
    Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE writeForeColor)
    Q_PROPERTY(quint32 ForeColorFoco READ ForeColorFoco WRITE writeForeColorFoco)
    Q_PROPERTY(quint32 Backcolor READ Backcolor WRITE writeBackcolor)
    Q_PROPERTY(quint32 CorFoco READ CorFoco WRITE writeCorFoco)
    Q_PROPERTY(quint32 CorEnabled READ CorEnabled WRITE writeCorEnabled)
    Q_PROPERTY(quint32 LinSupEsqCor READ LinSupEsqCor WRITE writeLinSupEsqCor)
    Q_PROPERTY(quint32 LinInfDirCor READ LinInfDirCor WRITE writeLinInfDirCor)
    Q_PROPERTY(bool SoNumero READ SoNumero WRITE writeSoNumero)
    Q_PROPERTY(bool Enabled READ Enabled WRITE writeEnabled)
    Q_PROPERTY(bool AplicarFoco READ AplicarFoco WRITE writeAplicarFoco)
    Q_PROPERTY(bool ValData READ ValData WRITE writeValData)
    Q_PROPERTY(bool ValNum READ ValNum WRITE writeValNum)
    Q_PROPERTY(QString FormatarNum READ FormatarNum WRITE writeFormatarNum)
    Q_PROPERTY(QString FormatarData READ FormatarData WRITE writeFormatarData)
    Q_PROPERTY(QString Texto READ Texto WRITE writeTexto)
    Q_PROPERTY(QString PassChar READ PassChar WRITE writePassChar)
    Q_PROPERTY(int BorderSize READ BorderSize WRITE writeBorderSize)
    Q_PROPERTY(int MousePointer READ MousePointer WRITE writeMousePointer)
    Q_PROPERTY(QFont Font READ Font WRITE writeFont)
public:
    explicit Txt(QWidget* parent = nullptr);

    // Reads "LinInfDirCor", "LinSupEsqCor", "CorFoco", "CorEnabled",
    // "Alinhamento", "BackColor", "ForeColorFoco", "ForeColor", "Enabled" (no
    // repaint of the text), "AplicarFoco", "ValData", "ValNum", "SoNumero",
    // "FormatarData", "FormatarNum", "Font", "Texto", "PassChar", "BorderSize",
    // "MouseIcon", "MousePointer"; writes them in the same order but with
    // "BackColor" third.
    void readBag(const PropertyBag& bag) override;
    void writeBag(PropertyBag& bag) const override;

protected:
    // The frame, then the box: left 30, width W − 60, height H − 60, top 30.
    void layoutControl() override;
};

extern "C" QUILLA_EXPORT void Quilla_Register(ControlRegistry& registry);
