#pragma once
// Fonts and text colours of the custom controls, set as on a drawing surface.
#include <QString>

class ControlBase;

namespace FontesCores {

// Sets the control's font name, size (whole points), bold and italic (-1 true,
// 0 false) through its Font member, then its text colour through ForeColor.
// A control without ForeColor raises error 438, as any missing member does.
void DefinirFonte(ControlBase& control, const QString& fontName, qint16 size, qint16 bold, qint16 italic,
                  double colour);

}  // namespace FontesCores
