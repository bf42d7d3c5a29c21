#pragma once
// The looks the help, web and colour windows share: the image buttons
// (white above, a warm colour below, brighter with the focus) and the band of
// decoration the main window draws.
#include "OCX/frame/PropertyBag.h"

#include <QPixmap>

namespace BotoesImagem {

PropertyBag Botao(const QString& legenda);
QPixmap Faixa();

}  // namespace BotoesImagem
