/*
 * Turns a stored birth date into an age, the age into a ten-year band, and a stored date into text
 * with the year first.
 */
#include "listings/model/Idades.h"

#include "core/dates/Idade.h"
#include "core/files/StoredDate.h"
#include "platform/regional/Regional.h"

namespace Idades {

int IdadeSocio(const QString& dataNascimento, const QDate& hoje)
{
    return IdadeNaData(dataNascimento, hoje).value_or(0);
}

int Faixa(int idade)
{
    if (idade < 0)
        return -1;
    // Ages 99, 100 and 137 give 9, 10 and 10.
    return std::min(idade / 10, NumeroFaixas - 1);
}

QString TextoFaixa(int faixa)
{
    if (faixa >= NumeroFaixas - 1)
        return QStringLiteral("+ 100 anos");
    // Band 3 reads "30 a 40 anos"; an age of 40 counts in band 4.
    return QStringLiteral("%1 a %2 anos").arg(faixa * 10).arg(faixa * 10 + 10);
}

QString DataAnoMesDia(const QString& data)
{
    // Once a row for each of 100,000 members: the stored form read at once, the text put together by hand.
    const double dia = storedDayNumber(data);
    if (dia > 0) {
        const QDate d = Regional::dateFromDayNumber(dia);
        // The dashes at places 4 and 7 stay; each number is written from its last digit backwards.
        QString texto(10, u'-');
        const auto digitos = [&](int valor, int fim, int quantos) {
            for (int i = fim; i > fim - quantos; --i, valor /= 10)
                texto[i] = QChar(u'0' + valor % 10);
        };
        digitos(d.year(), 3, 4);
        digitos(d.month(), 6, 2);
        digitos(d.day(), 9, 2);
        return texto;
    }
    qsizetype n = data.size();
    while (n > 0 && data[n - 1] == u' ')
        --n;
    return data.left(n);
}

}  // namespace Idades
