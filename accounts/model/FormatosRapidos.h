#pragma once
// The two conversions a report makes for every row, done without the general
// machinery when the input allows it, with results equal to it: an amount on
// the cent grid written with "0.00" or "###,##0.00", and the day number of a
// stored "dd-mm-yyyy" date. Anything else goes the general way
// (Regional::formatNumber, ValorDatas::ValorData).
#include <QString>

namespace FormatosRapidos {

// As Regional::formatNumber(valor, "0.00"), or with `milhares` "###,##0.00";
// `sufixo` follows it in the same text (a currency sign), made at once.
QString Valor(double valor, bool milhares, QStringView sufixo = {});

// As ValorDatas::ValorData(texto).
double Dia(const QString& texto);

}  // namespace FormatosRapidos
