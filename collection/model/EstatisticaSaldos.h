#pragma once
// The balance statistics of the balance sheet: how many of its members fall in
// each of 17 balance ranges, by the year balance and by the general balance,
// and the bar chart of those counts composed as print boxes, either for the
// statistics panel (drawn onto its picture) or for the one-page report, whose
// chart stands at the right of the table of counts.
//
// The chart's scale T is the next multiple of 100 above the highest count, so
// the tallest bar never reaches the top of the 5 cm scale; the axis itself is
// taller (7 cm on the panel, 8 cm in print) and its labels go on past T.
#include "core/listing/ImpressaoListagem.h"
#include "core/records/CoresListagem.h"
#include "platform/grid/GridRules.h"

#include <QString>
#include <QStringList>
#include <array>

namespace EstatisticaSaldos {

constexpr int Escaloes = 17;

// The range labels on screen and in print: "0", "0 a 5", ..., "> 1000".
const std::array<QString, Escaloes>& Frases();
// The range of a balance: 0 for zero and every credit balance, 16 from 1000 on;
// lower bounds closed, upper bounds open.
int Escalao(double saldo);
// The label under range i: "€ 0.00", "€ 5.00", then "€10" ... "€100", "€250" ... "€1250".
QString RotuloEixo(int escalao);

struct Contagens {
    std::array<int, Escaloes> ano{};    // by the year balance (the sheet's column 4)
    std::array<int, Escaloes> geral{};  // by the general balance (column 7)
    QStringList semSaldo;               // the numbers of the rows left out: no balance stated
    int maximo() const;
};
// Counts rows 0..linhas-1 of the balance sheet, reading the amounts as the
// grid shows them; a row that states no balance (a member whose balance
// cannot be known) is counted in no range and named.
Contagens Contar(int linhas, const GridRules::CellText& texto);

// The top of the scale: the next multiple of 100 strictly above `maximo`.
int Topo(int maximo);
// A bar's height in cm, and the label of the axis tick at height h cm.
double AlturaBarra(int contagem, int topo);
int RotuloEscala(int topo, double h);

// The bar pictures in the data folder: year bars gold, general bars green.
inline const QString ImagemAno = QStringLiteral("dourado.jpg");
inline const QString ImagemGeral = QStringLiteral("verde.jpg");
// Writes the bar pictures missing from the data folder (existing ones are the
// user's and stay); one that cannot be written leaves its bars in their colour.
void EscreverImagens();

// The panel chart on page 1 of a new spool (the caller renders and deletes it).
void ComporPainel(const Contagens& c, const QString& spool);

// The one-page report: page header, title, table of counts with its totals and
// the chart at its right. Raises VbError when the spool cannot be written.
void ComporRelatorio(const Contagens& c, const ImpressaoListagem::Fonte& fonte, const CoresListagem& cores,
                     const QString& spool);

}  // namespace EstatisticaSaldos
