#pragma once
// The association's page header: a design file of ItemCabecalho records
// ("soccab.inf" for listings and letters, "soccab2.inf" receipts, "soccab3.inf"
// payment requests, "soccab4.inf" the account statement) turned into print
// boxes on one page of a spool. The design is read afresh on every call, so a
// header changed in the designer shows on the next document.
//
// The four routines differ only in the shifts (cm) added to every box. Errors
// of the append (VbError) go to the caller, as do those of opening the design.
#include "core/print/CxTxt.h"

#include <QList>
#include <QString>

namespace Cabecos_Func {

// A design read once, for a document of many pages that puts the same header
// on each (a listing of 2,000 pages): the boxes of the header on one page, with
// the same shifts as the routines below. Opening or reading the design raises
// here, as in the routines.
class Cabecalho {
public:
    explicit Cabecalho(const QString& design);
    QList<CxTxt> caixas(const QString& spool, qint16 pagina, double dy = 0, double dx = 0) const;

private:
    QList<CxTxt> m_caixas;  // on no page and unshifted
};

void ImprimirCabecalho(const QString& design, const QString& spool, qint16 pagina);
// `desloc` moves every box down (receipts printed lower on the sheet: 10 or 14.7 cm).
void ImprimirCabecalhoDesloc(const QString& design, const QString& spool, qint16 pagina, double desloc);
void ImprimirCabecalhoDeslocX(const QString& design, const QString& spool, qint16 pagina, double deslocX);
void ImprimirCabecalhoDeslocXY(const QString& design, const QString& spool, qint16 pagina, double deslocY,
                               double deslocX);

}  // namespace Cabecos_Func
