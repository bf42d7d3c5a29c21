/*
 * Fills a local font and colour through the drawing-surface overload, then writes both back to the
 * control as members.
 */
#include "core/controls/ControlFonts.h"

#include "OCX/frame/ControlBase.h"
#include "core/text/FontesCores.h"
#include "platform/color/OleColor.h"

namespace FontesCores {

void DefinirFonte(ControlBase& control, const QString& fontName, qint16 size, qint16 bold, qint16 italic,
                  double colour)
{
    QFont font = control.readMember(QStringLiteral("Font")).value<QFont>();
    QColor text;
    DefinirFonte(font, text, fontName, size, bold, italic, colour);
    control.writeMember(QStringLiteral("Font"), font);
    // Written last, so a control without this member raises with its new font already set.
    control.writeMember(QStringLiteral("ForeColor"), QVariant::fromValue(OleColor::fromQColor(text)));
}

}  // namespace FontesCores
