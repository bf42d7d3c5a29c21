#pragma once
// Colours as the controls and record files hold them: 0x00BBGGRR for a fixed
// colour (red in the lowest byte), or 0x800000nn for the desktop's system colour
// number nn. Properties keep the number itself, so a system colour survives a
// save and follows the desktop's theme when it is drawn.
#include <QColor>
#include <QtGlobal>

namespace OleColor {

constexpr quint32 SystemFlag = 0x80000000u;
constexpr quint32 ButtonFace = 0x8000000Fu;  // system colour 15
constexpr quint32 GrayText = 0x80000011u;    // system colour 17
constexpr quint32 ButtonText = 0x80000012u;  // system colour 18

constexpr bool isSystem(quint32 colour) { return (colour & 0xFF000000u) == SystemFlag; }
constexpr quint32 fromRgb(int red, int green, int blue)
{
    return quint32(red & 0xFF) | quint32(green & 0xFF) << 8 | quint32(blue & 0xFF) << 16;
}

// The colour to draw: a system colour from the application's palette (a fixed
// classic value where the palette has no matching role or the number is unknown),
// a fixed colour from its three low bytes.
QColor toQColor(quint32 colour);

// The fixed colour number of a colour: a system colour as its classic value,
// for what must not follow the desktop's theme (a printed page); 0 (black) for
// an unknown system colour.
quint32 fixedColour(quint32 colour);

// The fixed colour number of a drawn colour (alpha is dropped).
quint32 fromQColor(const QColor& colour);

}  // namespace OleColor
