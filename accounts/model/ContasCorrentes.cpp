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
    RecordFile ledger(MovimentoConta::fileName, MovimentoConta::length);
    const qint64 first = std::max<qint64>(1, qint64(conta.PrimReg));
    const qint64 last = std::min<qint64>(qint64(conta.UltReg), ledger.recordCount());
    constexpr qint64 perBlock = (4 << 20) / MovimentoConta::length;
    for (qint64 n = first; n <= last; n += perBlock) {
        const qint64 count = std::min(perBlock, last - n + 1);
        const QByteArray block = ledger.readBytes(n, 0, int(count * MovimentoConta::length));
        for (qint64 i = 0; i < count; ++i) {
            const QByteArrayView bytes = QByteArrayView(block).sliced(i * MovimentoConta::length, MovimentoConta::length);
            double owner = 0;
            RecordReader(bytes.sliced(18, 8)).f64(owner);
            if (owner != codInt)
                continue;
            MovimentoConta m = recordFromBytes<MovimentoConta>(bytes);
            if ((filtro == Filtro::Validos && !m.valido()) || (filtro == Filtro::Pendentes && !m.pendente()))
                continue;
            out.push_back(std::move(m));
        }
    }
    return out;
}

}  // namespace ContasCorrentes
