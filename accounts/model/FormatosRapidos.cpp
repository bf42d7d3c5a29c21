#include "accounts/model/FormatosRapidos.h"

#include "core/dates/ValorDatas.h"
#include "platform/regional/Regional.h"

#include <QDate>
#include <cmath>

namespace FormatosRapidos {

QString Valor(double valor, bool milhares)
{
    // A value this close to a whole number of cents prints as those cents
    // whatever the rounding of the general way; others take the general way.
    const double centimos = valor * 100;
    if (!(std::fabs(centimos) < 1e15) || std::fabs(centimos - std::nearbyint(centimos)) > 1e-6)
        return Regional::formatNumber(valor, milhares ? u"###,##0.00" : u"0.00");
    const qint64 k = std::llabs(qint64(std::nearbyint(centimos)));
    QString inteiros = QString::number(k / 100);
    if (milhares)
        for (qsizetype i = inteiros.size() - 3; i > 0; i -= 3)
            inteiros.insert(i, Regional::groupSeparator());
    QString texto;
    texto.reserve(inteiros.size() + 4);
    if (valor < 0 && k != 0)
        texto += u'-';
    texto += inteiros;
    texto += Regional::decimalSeparator();
    texto += QChar(u'0' + int(k % 100 / 10));
    texto += QChar(u'0' + int(k % 10));
    return texto;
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
        if (data.isValid())
            return Regional::dayNumber(data);
    }
    return ValorDatas::ValorData(texto);
}

}  // namespace FormatosRapidos
