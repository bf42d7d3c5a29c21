#pragma once
// Dates in Portuguese words, first and last days, elapsed times. Every routine
// but NomeDoMes and DiaDaSemana raises VbError 13 for a text that is no date.
#include <QString>

namespace DataDiasFunc {

double ValorDataTexto(const QString& text);
QString DataExtensoDiaSemana(const QString& text);  // "Sexta-feira, 25 de Dezembro de 2020"
QString DataExtenso(const QString& text);           // "25 de Dezembro de 2020"
QString DiaDaSemana(const QString& text);           // "Sexta-feira"; "" for no date
QString NomeDoMes(qint16 month);                     // "" outside 1..12
QString NomeDoDiaSemana(int weekday);                // 1 = Sunday; "" outside 1..7
QString PrimeiroDiaMes(const QString& text);
QString UltimoDiaMes(const QString& text);
QString PrimeiroDiaAno(const QString& text);
QString UltimoDiaAno(const QString& text);
// "1h 02m 05s " from start to end (dates, times or both).
QString TempoDecorrido(const QString& start, const QString& end);
QString SegundosEmTempo(double seconds);

}  // namespace DataDiasFunc
