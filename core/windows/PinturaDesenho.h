#pragma once
// Drawing the items of a design on a designer's page: a text item's label, its
// frame rectangle, a picture stretched over its box, and the selection handles.
// Both designers (page headers and card layouts) draw with these, so an item
// looks the same in either; each keeps its own stacking and gestures.
#include "core/headers/CabDesignerModelo.h"

#include <QColor>
#include <QRectF>

class QImage;
class QPainter;

namespace PinturaDesenho {

// An item's box in pixels on a page drawn at `pixeisPorCm`.
QRectF rectangulo(const LugarCm& l, double pixeisPorCm);

// The label: its background unless transparent, its caption in its font,
// colour and alignment (wrapped, clipped to the box), its single-line border.
void texto(QPainter& p, const QRectF& r, const ItemTexto& t);
// The frame rectangle of a text item.
void moldura(QPainter& p, const QRectF& r, quint32 cor);
// A picture stretched over its box (nothing for a null picture).
void imagem(QPainter& p, const QRectF& r, const QImage& imagem);
// The four corner handles of side `pega` pixels, standing outside the corners of `s`.
void pegas(QPainter& p, const QRectF& s, double pega, const QColor& contorno, const QColor& enchimento);

}  // namespace PinturaDesenho
