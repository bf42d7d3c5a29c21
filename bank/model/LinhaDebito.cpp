#include "bank/model/LinhaDebito.h"

#include "bank/model/ValorInicial.h"
#include "bank/model/nibS.h"
#include "members/model/FichaSocio.h"
#include "platform/regional/Regional.h"

namespace DebitosDirectos {

QString RefEmpresa(const QString& codEntidadeCredora, double codInt)
{
    QString entidade = QString::number(BancoTexto::valorInicial(codEntidadeCredora), 'f', 0);
    return nibS::RefADC(entidade, QString::number(1e8 + codInt, 'f', 0)).left(11);
}

QString RefTransferencia(const QString& refOperacao, const QString& numSocio)
{
    const std::optional<double> numero = FichasSocios::ValorNumSocio(numSocio);
    return refOperacao.left(10) + u'N' + (numero ? Regional::formatNumber(*numero, u"0000") : numSocio);
}

Totais Somar(const std::vector<LinhaDebito>& linhas)
{
    Totais t;
    for (const LinhaDebito& l : linhas)
        if (l.aceite()) {
            ++t.NumMovimentos;
            t.ValorTotal += l.Valor;
        }
    return t;
}

std::vector<std::optional<qint64>> SomasCorridas(const std::vector<LinhaDebito>& linhas)
{
    std::vector<std::optional<qint64>> somas;
    somas.reserve(linhas.size());
    qint64 soma = 0;
    for (const LinhaDebito& l : linhas) {
        if (l.aceite())
            soma += l.Valor;
        somas.push_back(l.aceite() ? std::optional(soma) : std::nullopt);
    }
    return somas;
}

}  // namespace DebitosDirectos
