#pragma once
// One member's sheet ("Ficha de Sócio") composed as print boxes on page 1 of a
// spool: from the member-sheet design "socficha1.inf" drawn by the user, or in
// the fixed layout that needs no design. Showing or printing the spool is the
// windows' part (SociosFichasImpressao). Everything is read afresh on each
// call, so a design or a member changed elsewhere shows on the next sheet.
//
// A failure to read a file or to append a box raises VbError; the caller then
// disposes of the partial spool.
#include "core/sheets/CodigosCampo.h"

#include <QString>

namespace SociosFichas {

inline const QString SemModelo = QStringLiteral(
    "Ainda não foi definido o modelo da ficha. Defina o modelo da ficha e volte a tentar a impressão...");
inline const QString TituloFichaModelo = QStringLiteral("Impressão Ficha de Sócio");
inline const QString TituloFichaSocio = QStringLiteral("Visualizar uma Ficha de Sócio");
inline const QString CabecalhoFicha = QStringLiteral("soccab.inf");

// What a text item of the member-sheet design prints for the member, and the
// kind its box takes (empty: the item's own). A text that does not begin with
// "CD" is itself; otherwise it is one field code replacing the whole text:
// codes 04 to 23 and 49 to 53 found by the first four characters, 24 to 48 by
// the last two, anything else empty. The values are those of the layout field
// codes but for "CD04" ("Nº 007") and the phones, which keep their inner
// blanks; the value's NULs become blanks and it is trimmed.
CodigosCampo::Valor ValorTextoFicha(const QString& texto, const CodigosCampo::Socio& socio);

// The designed sheet of member `codInt`: every item of "socficha1.inf" as a
// box (the document's frame and background, the pictures, the member's photo,
// the texts), placed at the document's offset. An invalid member (cancelled,
// CodInt 0 or less) gets no box. The design must exist. A design that states
// the balance ("Saldo c/c") gets no box for a member whose balance cannot be
// known (Saldos::DasContas): the sheet is refused, and why is returned
// (empty when the sheet was composed).
QString ComporFichaModelo(double codInt, const QString& spool);

// The fixed sheet of member `codInt` (blank values for a key of 0 or less):
// the page header "soccab.inf", the title, the member's data in framed
// boxes in the listing colours, the photo, and the extra fields in use.
void ComporFichaSocio(double codInt, const QString& spool);

}  // namespace SociosFichas
