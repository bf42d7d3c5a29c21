/*
 * Applies fonts and colours and turns colour numbers into other forms. Both colour conversions
 * take the number apart with split but treat values out of range differently: CorDoValor clamps
 * each part, while CorHtml gives black for the whole value.
 */
#include "core/text/FontesCores.h"

#include <QPainter>
#include <cmath>

namespace FontesCores {

namespace {
struct Rgb { int r, g, b; };

Rgb split(double colour)
{
    // 16744448 gives blue 255 (16711680), then green 128 from the remaining 32768, and red 0.
    const qint64 v = std::llround(colour);
    const qint64 b = v / 65536;
    const qint64 g = (v - b * 65536) / 256;
    const qint64 r = v - b * 65536 - g * 256;
    return {static_cast<int>(r), static_cast<int>(g), static_cast<int>(b)};
}
}  // namespace

QColor CorDoValor(double colour)
{
    const Rgb c = split(colour);
    // 16777216 splits into blue 256, which becomes 255; -1 splits into red -1, which becomes 0.
    return QColor(std::clamp(c.r, 0, 255), std::clamp(c.g, 0, 255), std::clamp(c.b, 0, 255));
}

void DefinirFonte(QFont& font, QColor& textColour, const QString& fontName, qint16 size, qint16 bold,
                  qint16 italic, double colour)
{
    font.setFamily(fontName);
    // Qt does not accept a point size of zero or less.
    font.setPointSize(size > 0 ? size : 1);
    font.setBold(bold != 0);
    font.setItalic(italic != 0);
    textColour = CorDoValor(colour);
}

void DefinirFonte(QPainter& surface, const QString& fontName, qint16 size, qint16 bold, qint16 italic,
                  double colour)
{
    // Starting from the surface's own font keeps the attributes not set here, such as underline.
    QFont font = surface.font();
    QColor c;
    DefinirFonte(font, c, fontName, size, bold, italic, colour);
    surface.setFont(font);
    surface.setPen(c);
}

QString CorHtml(double colour)
{
    // Values outside the plain colours (system colours, negatives) give black.
    const qint64 v = std::llround(colour);
    if (v < 0 || v > 0xFFFFFF)
        return QStringLiteral("#000000");
    const Rgb c = split(colour);
    return QStringLiteral("#%1%2%3")
        .arg(c.r, 2, 16, QChar(u'0'))
        .arg(c.g, 2, 16, QChar(u'0'))
        .arg(c.b, 2, 16, QChar(u'0'))
        .toUpper();
}

}  // namespace FontesCores
