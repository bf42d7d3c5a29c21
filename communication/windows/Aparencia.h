#pragma once
// The look the communication windows (e-mail, SMS, events) share: their
// colours, fonts, buttons, panels, captions, text boxes and the decoration band.
#include "OCX/frame/PropertyBag.h"

#include <QFont>
#include <QString>

namespace Aparencia {

constexpr quint32 Fundo = 0xECF1F6, Escuro = 0x5C3A1B, Branco = 0xFFFFFF;

QFont fonte(int tamanho, bool negrito = false);
PropertyBag botao(const QString& legenda);
PropertyBag painel(quint32 fundo, const QString& legenda = {}, quint32 texto = 0, int tamanho = 9,
                   bool visivel = true);
PropertyBag rotulo(const QString& legenda);
PropertyBag caixa(const QString& texto = {}, bool numero = false, bool centrada = false);
// The main window's decoration picture, stretched.
PropertyBag faixa();

}  // namespace Aparencia
