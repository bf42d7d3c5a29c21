/*
 * Turns the statistics' figures into text and reads them back, leaving patterns, separators and
 * parsing to Regional.
 */
#include "statistics/model/Formatos.h"

#include "platform/regional/Regional.h"

#include <cmath>
#include <cstdio>

namespace Estatisticas {

QString Valor(double v) { return Regional::formatNumber(v, u"###,##0.00"); }
QString ValorSimples(double v) { return Regional::formatNumber(v, u"0.00"); }
QString Registos(double n) { return Regional::formatNumber(n, u"0"); }

QString NumeroSimples(double v)
{
    // Zero, negative zero, NaN and the infinities give "0", so no text such as "-0" or "nan"
    // reaches a caption.
    if (v == 0 || !std::isfinite(v))
        return QStringLiteral("0");
    char texto[64];
    std::snprintf(texto, sizeof texto, "%.15g", v);
    QString t = QString::fromLatin1(texto);
    if (t.contains(u'e'))  // beyond 15 digits: written out in full
        t = QString::number(v, 'f', 0);
    return t.replace(u'.', Regional::decimalSeparator());
}

std::optional<double> LerNumero(const QString& texto) { return Regional::parseNumber(texto); }

double LerNumeroOuZero(const QString& texto) { return LerNumero(texto).value_or(0); }

}  // namespace Estatisticas
