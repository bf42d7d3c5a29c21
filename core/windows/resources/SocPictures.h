#pragma once
// The main window's own pictures, drawn rather than stored: the background,
// the decoration band other windows copy, the texture of grid headings and the
// shortcut images.
#include <QImage>
#include <QString>

class QPainter;

namespace SocPictures {

QImage fundo(QSize size);
QImage faixa();
QImage texturaCabecalho();
// Shortcut image `index` (0 to 17): a round badge with its symbol over the
// caption. The symbols are our own drawings; only the caption is text.
QImage atalho(int index, const QString& caption, QSize size);
void desenharAtalho(QPainter& p, int index, const QString& caption, QSize size);

}  // namespace SocPictures
