#pragma once
// The looks the help, web and colour windows share: the image buttons
// (white above, a warm colour below, brighter with the focus) and the band of
// decoration the main window draws; and the face picture of every window's
// image buttons.
#include "OCX/frame/PropertyBag.h"

#include <QPixmap>

namespace BotoesImagem {

// A face picture of an image button: white at the top fading to `cor` at the
// bottom, inside a rim of `cor` darkened by `rebordo` percent.
QPixmap Gradiente(const QColor& cor, QSize tamanho = {94, 33}, int rebordo = 140);

PropertyBag Botao(const QString& legenda);
QPixmap Faixa();

}  // namespace BotoesImagem
