#pragma once
// Fonts and colours of drawing surfaces, and colours as HTML texts.
// A colour value is a Windows colour number: blue * 65536 + green * 256 + red.
#include <QColor>
#include <QFont>
#include <QString>

class QPainter;

namespace FontesCores {

QColor CorDoValor(double colour);

// Sets font name, size (whole points), bold, italic (-1 true, 0 false) and text colour.
void DefinirFonte(QPainter& surface, const QString& fontName, qint16 size, qint16 bold, qint16 italic,
                  double colour);
void DefinirFonte(QFont& font, QColor& textColour, const QString& fontName, qint16 size, qint16 bold,
                  qint16 italic, double colour);

// "#RRGGBB"
QString CorHtml(double colour);

}  // namespace FontesCores
