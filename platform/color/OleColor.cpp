#include "platform/color/OleColor.h"

#include <QGuiApplication>
#include <QPalette>
#include <array>

namespace OleColor {

namespace {

struct SystemColour {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;  // NoRole: only the classic value applies
    quint32 classic;           // 0x00BBGGRR
};

// Indexed by system colour number: scroll bar, desktop, active caption, inactive
// caption, menu, window, window frame, menu text, window text, caption text,
// active border, inactive border, application workspace, highlight, highlight
// text, button face, button shadow, grey text, button text, inactive caption
// text, button highlight, 3D dark shadow, 3D light, tooltip text, tooltip
// background, (unused), hot-track, two caption gradients, menu highlight, menu bar.
constexpr QPalette::ColorGroup A = QPalette::Active;
const std::array<SystemColour, 31> systemColours{{
    {A, QPalette::Button, 0xC8D0D4},
    {A, QPalette::NoRole, 0xA56E3A},
    {A, QPalette::Highlight, 0x6A240A},
    {A, QPalette::NoRole, 0x808080},
    {A, QPalette::Window, 0xC8D0D4},
    {A, QPalette::Base, 0xFFFFFF},
    {A, QPalette::Shadow, 0x000000},
    {A, QPalette::WindowText, 0x000000},
    {A, QPalette::Text, 0x000000},
    {A, QPalette::HighlightedText, 0xFFFFFF},
    {A, QPalette::Button, 0xC8D0D4},
    {A, QPalette::Button, 0xC8D0D4},
    {A, QPalette::Dark, 0x808080},
    {A, QPalette::Highlight, 0x6A240A},
    {A, QPalette::HighlightedText, 0xFFFFFF},
    {A, QPalette::Button, 0xC8D0D4},
    {A, QPalette::Dark, 0x808080},
    {QPalette::Disabled, QPalette::Text, 0x808080},
    {A, QPalette::ButtonText, 0x000000},
    {A, QPalette::NoRole, 0xC8D0D4},
    {A, QPalette::Light, 0xFFFFFF},
    {A, QPalette::Shadow, 0x404040},
    {A, QPalette::Midlight, 0xC8D0D4},
    {A, QPalette::ToolTipText, 0x000000},
    {A, QPalette::ToolTipBase, 0xE1FFFF},
    {A, QPalette::NoRole, 0xC0C0C0},
    {A, QPalette::Link, 0x800000},
    {A, QPalette::NoRole, 0xF0CAA6},
    {A, QPalette::NoRole, 0xC0C0C0},
    {A, QPalette::Highlight, 0x6A240A},
    {A, QPalette::Window, 0xC8D0D4},
}};

QColor fixed(quint32 colour)
{
    return QColor(int(colour & 0xFF), int(colour >> 8 & 0xFF), int(colour >> 16 & 0xFF));
}

}  // namespace

QColor toQColor(quint32 colour)
{
    if (!isSystem(colour))
        return fixed(colour);
    const quint32 index = colour & 0xFFFFFFu;
    if (index >= systemColours.size())
        return QColor(Qt::black);
    const SystemColour& sys = systemColours[index];
    if (sys.role == QPalette::NoRole || !qGuiApp)
        return fixed(sys.classic);
    return QGuiApplication::palette().color(sys.group, sys.role);
}

quint32 fixedColour(quint32 colour)
{
    if (!isSystem(colour))
        return colour & 0xFFFFFFu;
    const quint32 index = colour & 0xFFFFFFu;
    return index < systemColours.size() ? systemColours[index].classic : 0;
}

quint32 fromQColor(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return fromRgb(rgb.red(), rgb.green(), rgb.blue());
}

}  // namespace OleColor
