#pragma once
// A member's sheet shown in the preview or printed: the windows' side of the
// sheets composed in core/sheets. Both take the member's CodInt and the mode:
// -1 the preview, otherwise the printer (the fixed sheet knows only -1 and 0).
// A composition that fails (a file that cannot be read, a full disk) leaves no
// spool behind: the user is told why, and nothing is shown or printed.
#include <QtGlobal>

class QWidget;

namespace SociosFichas {

// The designed sheet; without the design "socficha1.inf" the user is told to define it first.
void ImprimirFichaModelo(double codInt, qint16 modo, QWidget* dono = nullptr);
// The fixed sheet.
void ImprimirFichaSocio(double codInt, qint16 modo, QWidget* dono = nullptr);

}  // namespace SociosFichas
