/*
 * Writes amounts and reads dates by hand for the common input and hands the rest to the general
 * functions. Valor turns the amount into whole cents, fills a small buffer from its end and makes
 * the string from it in one step. Dia takes ten characters of digits and dashes apart and accepts
 * them when they form a real calendar day. Neither keeps state between calls.
 */
#include "accounts/model/FormatosRapidos.h"

#include "core/dates/ValorDatas.h"
#include "platform/regional/Regional.h"

#include <QDate>
#include <algorithm>
#include <cmath>

namespace FormatosRapidos {

QString Valor(double valor, bool milhares, QStringView sufixo)
{
    // A value this close to a whole number of cents prints as those cents
    // whatever the rounding of the general way; others take the general way.
    const double centimos = valor * 100;
    // The negated comparison also sends NaN and the infinities the general way, and the limit
    // keeps the cents within qint64 and the text within the buffer.
    if (!(std::fabs(centimos) < 1e15) || std::fabs(centimos - std::nearbyint(centimos)) > 1e-6)
        return Regional::formatNumber(valor, milhares ? u"###,##0.00" : u"0.00").append(sufixo);
    qint64 k = std::llabs(qint64(std::nearbyint(centimos)));
    // Written from the last digit backwards into one buffer.
    char16_t texto[32];
    int i = 32;
    texto[--i] = char16_t(u'0' + k % 10);
    texto[--i] = char16_t(u'0' + k / 10 % 10);
    texto[--i] = Regional::decimalSeparator().unicode();
    // A tiny negative that rounds to no cents prints without a sign.
    const bool negativo = valor < 0 && k != 0;
    k /= 100;
    for (int digitos = 0; digitos == 0 || k > 0; ++digitos, k /= 10) {
        if (milhares && digitos > 0 && digitos % 3 == 0)
            texto[--i] = Regional::groupSeparator().unicode();
        texto[--i] = char16_t(u'0' + k % 10);
    }
    if (negativo)
        texto[--i] = u'-';
    if (sufixo.isEmpty())
        return QString(reinterpret_cast<const QChar*>(texto + i), 32 - i);
    QString s(32 - i + sufixo.size(), Qt::Uninitialized);
    std::copy(texto + i, texto + 32, s.data());
    std::copy(sufixo.begin(), sufixo.end(), s.data() + 32 - i);
    return s;
}

double Dia(const QString& texto)
{
    const auto digito = [&](int i) { return texto[i] >= u'0' && texto[i] <= u'9'; };
    if (texto.size() == 10 && texto[2] == u'-' && texto[5] == u'-' && digito(0) && digito(1) && digito(3) &&
        digito(4) && digito(6) && digito(7) && digito(8) && digito(9)) {
        const auto n = [&](int i, int digitos) {
            int v = 0;
            for (int j = i; j < i + digitos; ++j)
                v = v * 10 + (texto[j].unicode() - u'0');
            return v;
        };
        const QDate data(n(6, 4), n(3, 2), n(0, 2));
        // A well-formed text such as 31-02-2024 is no date and also goes the general way.
        if (data.isValid())
            return Regional::dayNumber(data);
    }
    return ValorDatas::ValorData(texto);
}

}  // namespace FormatosRapidos
