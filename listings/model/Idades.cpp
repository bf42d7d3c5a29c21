#include "listings/model/Idades.h"

#include "core/dates/ValorDatas.h"
#include "members/model/Idade.h"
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
    return std::min(idade / 10, NumeroFaixas - 1);
}

QString TextoFaixa(int faixa)
{
    if (faixa >= NumeroFaixas - 1)
        return QStringLiteral("+ 100 anos");
    return QStringLiteral("%1 a %2 anos").arg(faixa * 10).arg(faixa * 10 + 10);
}

QString DataAnoMesDia(const QString& data)
{
    const double dia = ValorDatas::ValorData(data);
    if (dia > 0)
        return Regional::dateFromDayNumber(dia).toString(QStringLiteral("yyyy-MM-dd"));
    qsizetype n = data.size();
    while (n > 0 && data[n - 1] == u' ')
        --n;
    return data.left(n);
}

}  // namespace Idades
