/*
 * Builds the two references of a direct debit and adds up its amounts. The sums walk the rows in
 * order and leave refused ones out, so the last running total, when a row was accepted, equals the
 * ValorTotal of Somar.
 */
#include "bank/model/LinhaDebito.h"

#include "bank/model/ValorInicial.h"
#include "core/records/FichaSocio.h"
#include "core/records/nibS.h"
#include "platform/regional/Regional.h"

#include <cmath>

namespace DebitosDirectos {

QString RefEmpresa(const QString& codEntidadeCredora, double codInt)
{
    QString entidade = QString::number(BancoTexto::valorInicial(codEntidadeCredora), 'f', 0);
    // Adding 1e8 gives the leading 1 and the padding zeros in one step: code 42 becomes 100000042.
    // This holds for codes from 0 to 99999999.
    return nibS::RefADC(entidade, QString::number(1e8 + codInt, 'f', 0)).left(11);
}

QString RefTransferencia(const QString& refOperacao, const QString& numSocio)
{
    const std::optional<double> numero = FichasSocios::ValorNumSocio(numSocio);
    if (!numero)
        return refOperacao.left(10) + u'N' + numSocio;
    // A whole number is its digits padded to four, as the picture "0000" gives
    // it, without reading the picture for each of thousands of debits.
    const bool inteiro = *numero >= 1 && *numero < 1e15 && *numero == std::floor(*numero);
    // So 7 gives N0007, and 12345 keeps its five digits.
    return refOperacao.left(10) + u'N' +
           (inteiro ? QString::number(qint64(*numero)).rightJustified(4, u'0')
                    : Regional::formatNumber(*numero, u"0000"));
}

Totais Somar(const std::vector<LinhaDebito>& linhas)
{
    Totais t;
    for (const LinhaDebito& l : linhas)
        if (l.aceite())
            t.contar(l);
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
        // A refused row still takes a place, so indexes match the rows: 500 accepted, 200 refused,
        // 300 accepted give 500, nothing, 800.
        somas.push_back(l.aceite() ? std::optional(soma) : std::nullopt);
    }
    return somas;
}

}  // namespace DebitosDirectos
