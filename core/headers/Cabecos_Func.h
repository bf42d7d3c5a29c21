#pragma once
// The association's page header: a design file of ItemCabecalho records
// ("soccab.inf" for listings and letters, "soccab2.inf" receipts, "soccab3.inf"
// payment requests, "soccab4.inf" the account statement) turned into print
// boxes on one page of a spool. The design is read afresh on every call, so a
// header changed in the designer shows on the next document.
//
// The four routines differ only in the shifts (cm) added to every box. Errors
// of the append (VbError) go to the caller, as do those of opening the design.
#include <QString>

namespace Cabecos_Func {

void ImprimirCabecalho(const QString& design, const QString& spool, qint16 pagina);
// `desloc` moves every box down (receipts printed lower on the sheet: 10 or 14.7 cm).
void ImprimirCabecalhoDesloc(const QString& design, const QString& spool, qint16 pagina, double desloc);
void ImprimirCabecalhoDeslocX(const QString& design, const QString& spool, qint16 pagina, double deslocX);
void ImprimirCabecalhoDeslocXY(const QString& design, const QString& spool, qint16 pagina, double deslocY,
                               double deslocX);

}  // namespace Cabecos_Func
