#pragma once
// How the statistics write and read their figures: the regional number
// patterns (printed amounts take Regional's currency form), the plain number
// text of a caption, and a caption read back as a number.
#include <QString>
#include <optional>

namespace Estatisticas {

// "###,##0.00", "0.00", "0".
QString Valor(double v);
QString ValorSimples(double v);
QString Registos(double n);
// A number as a caption holds it when nothing formats it: at most 15
// significant digits, the decimal comma, no grouping ("-1234,5", "20").
QString NumeroSimples(double v);
// A shown figure read back; none when the text is not a number.
std::optional<double> LerNumero(const QString& texto);
// As the captions are read when they are summed: a text that is not a number counts 0.
double LerNumeroOuZero(const QString& texto);

}  // namespace Estatisticas
