#pragma once
// The looks the member maintenance windows share: panels, title lines, image
// buttons, entry boxes and captions as property bags for their control tables,
// and the help topic of a window's "Ajuda" button.
#include "OCX/frame/PropertyBag.h"

#include <QString>

class QWidget;

namespace AparenciaSocios {

inline const QString Painel = QStringLiteral("Dunmar.LabelEscuro");
inline const QString Caixa = QStringLiteral("Quilla.Txt");
inline const QString Botao = QStringLiteral("Kestrin.BtImg");
inline const QString Rotulo = QStringLiteral("VB.Label");

// A panel on the window's face; a title line (dark, white bold caption), a
// smaller one for a panel shown over the window.
PropertyBag painel(const QString& legenda = {});
PropertyBag titulo(const QString& legenda);
PropertyBag tituloPainel(const QString& legenda);
// An image button.
PropertyBag botao(const QString& legenda);
// An entry box.
PropertyBag caixa(const QString& texto = {});
// A caption; `negrito` for section headings.
PropertyBag rotulo(const QString& legenda, bool negrito = false);


// Opens the help topic `topico`, a file of the folder "ajuda", for `janela`.
void MostrarAjuda(QWidget* janela, const QString& topico);

}  // namespace AparenciaSocios
