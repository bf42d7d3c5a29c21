#include "accounts/model/ContasCorrentes.h"

#include "platform/regional/Regional.h"

#include <cmath>

namespace ContasCorrentes {

std::optional<double> TomarNumero(const QString& counterFile)
{
    RecordFile f(counterFile, ContadorRegistos::length);
    ContadorRegistos c = f.read<ContadorRegistos>(1);
    c.UltimoNum += 1;
    if (!f.write(1, c) || !f.flush())
        return std::nullopt;
    return c.UltimoNum;
}

QString NumeroRecibo(const NumeracaoRecibos& numeracao, int ano)
{
    QString serie = numeracao.Serie;
    while (serie.endsWith(u' '))
        serie.chop(1);
    // At least three digits, as the pattern "000" writes a whole number.
    QString numero = QString::number(std::llround(numeracao.UltimoNum + 1)).rightJustified(3, u'0') + serie;
    if (numeracao.JuntarAno == -1)
        numero += QString::number(ano).rightJustified(4, u'0');
    return numero;
}

std::optional<QString> EmitirNumeroRecibo(int ano)
{
    RecordFile f(NumeracaoRecibos::fileName, NumeracaoRecibos::length);
    NumeracaoRecibos n = f.read<NumeracaoRecibos>(1);
    const QString numero = NumeroRecibo(n, ano);
    n.UltimoNum += 1;
    if (!f.write(1, n) || !f.flush())
        return std::nullopt;
    return numero;
}

bool TemSaldo(const ContaCorrente& conta)
{
    return Regional::roundHalfEven(conta.saldo(), 4) != 0;
}

std::vector<MovimentoConta> MovimentosDoSocio(double codInt, Filtro filtro)
{
    std::vector<MovimentoConta> out;
    const ContaCorrente conta = RecordFile(ContaCorrente::fileName, ContaCorrente::length).read<ContaCorrente>(qint64(codInt));
    if (conta.UltReg < 1)
        return out;
    const RecordFile ledger(MovimentoConta::fileName, MovimentoConta::length);
    using Dono = Fields<&MovimentoConta::CodInt>;
    const Dono::Places& at = Dono::places();
    const qint64 first = std::max<qint64>(1, qint64(conta.PrimReg));
    MovimentoConta who;
    ledger.scanRange(first, qint64(conta.UltReg), [&](qint64, QByteArrayView bytes) {
        Dono::apply(at, bytes.data(), 0, who);
        if (who.CodInt != codInt)
            return true;
        MovimentoConta m = recordFromBytes<MovimentoConta>(bytes);
        if ((filtro == Filtro::Validos && !m.valido()) || (filtro == Filtro::Pendentes && !m.pendente()))
            return true;
        out.push_back(std::move(m));
        return true;
    });
    return out;
}

}  // namespace ContasCorrentes
