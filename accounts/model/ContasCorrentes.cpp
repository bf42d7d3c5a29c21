/*
 * Hands out the numbers of new ledger records and receipts, and reads back a member's movements.
 * Each issue opens the counter under a lock, reads and checks the last number, writes it advanced
 * and only then returns the new one, so a number reaches the caller only once its write has
 * succeeded. The text of a receipt number is composed by NumeroRecibo, which EmitirNumeroRecibo
 * calls on the stored numbering.
 */
#include "accounts/model/ContasCorrentes.h"

#include "core/records/Contadores.h"
#include "core/text/ErrosNomes.h"
#include "platform/regional/Regional.h"

#include <cmath>
#include <limits>

namespace ContasCorrentes {

namespace {

// The file each counter numbers, so a counter behind its file is noticed.
struct Numerado {
    QString nome;
    int comprimento = 0;
};
// None for a counter file not listed here; TomarNumero then skips the comparison with the records.
std::optional<Numerado> numeradoPor(const QString& counterFile)
{
    if (counterFile.compare(ContadorRegistos::ficheiroMovimentos, Qt::CaseInsensitive) == 0)
        return Numerado{MovimentoConta::fileName, MovimentoConta::length};
    if (counterFile.compare(ContadorRegistos::ficheiroLinhas, Qt::CaseInsensitive) == 0)
        return Numerado{LinhaLiquidacao::fileName, LinhaLiquidacao::length};
    return std::nullopt;
}

template <class T> std::optional<T> falhou(Failure* motivo, const Failure& f)
{
    if (motivo)
        *motivo = f;
    return std::nullopt;
}

}  // namespace

std::optional<double> TomarNumero(const QString& counterFile, Failure* motivo)
{
    // Declared before the read, since the number must be read, checked and written back under one
    // hold of the lock.
    Contadores::ContadorBloqueado contador(counterFile);
    if (contador.falha())
        return falhou<double>(motivo, contador.falha());
    ContadorRegistos c = recordFromBytes<ContadorRegistos>(contador.ler(ContadorRegistos::length));
    if (contador.falha())
        return falhou<double>(motivo, contador.falha());
    const std::optional<qint32> ultimo = Contadores::ValorValido(c.UltimoNum);
    if (!ultimo)
        return falhou<double>(motivo, Contadores::Danificado(counterFile, c.UltimoNum));
    if (const auto numerado = numeradoPor(counterFile)) {
        // A counter restored from a copy, or left behind by a crash, would
        // hand out numbers whose records exist: their movements would be overwritten.
        const RecordFile ficheiro(numerado->nome, numerado->comprimento);
        if (ficheiro.error())
            return falhou<double>(motivo, ficheiro.failure());
        const qint64 registos = ficheiro.recordCount();
        // A counter at 120 with 120 records passes and gives 121, the next free record; at 119 it
        // would give 120, which exists. A counter ahead of its file is accepted.
        if (*ultimo < registos)
            return falhou<double>(motivo, Contadores::Atrasado(counterFile, *ultimo, numerado->nome, registos));
    }
    // One more would leave the qint32 range, and the next call would refuse the stored number as
    // damaged.
    if (*ultimo == std::numeric_limits<qint32>::max())
        return falhou<double>(motivo, Contadores::Esgotado(counterFile));
    c.UltimoNum = double(*ultimo) + 1;
    if (const Failure f = contador.gravar(recordBytes(c)); f)
        return falhou<double>(motivo, f);
    return c.UltimoNum;
}

// With UltimoNum 7, a blank Serie and JuntarAno 0 the result is "008"; 1234 gives "1235", as the
// padding only widens short numbers.
std::optional<QString> NumeroRecibo(const NumeracaoRecibos& numeracao, int ano)
{
    const std::optional<qint32> ultimo = Contadores::ValorValido(numeracao.UltimoNum);
    if (!ultimo || *ultimo == std::numeric_limits<qint32>::max())
        return std::nullopt;
    QString serie = numeracao.Serie;
    while (serie.endsWith(u' '))
        serie.chop(1);
    // At least three digits, as the pattern "000" writes a whole number.
    QString numero = QString::number(qint64(*ultimo) + 1).rightJustified(3, u'0') + serie;
    if (numeracao.JuntarAno == -1)
        numero += QString::number(ano).rightJustified(4, u'0');
    return numero;
}

NumeracaoRecibos DepoisDosEmitidos(NumeracaoRecibos numeracao, qint64 emitido)
{
    // Only ever raises the counter: 12 with 15 issued becomes 15, so 016 follows, while 20 stays
    // 20.
    if (const std::optional<qint32> ultimo = Contadores::ValorValido(numeracao.UltimoNum); ultimo && *ultimo < emitido)
        numeracao.UltimoNum = double(emitido);
    return numeracao;
}

std::optional<QString> EmitirNumeroRecibo(int ano, Failure* motivo)
{
    Contadores::ContadorBloqueado contador(NumeracaoRecibos::fileName);
    if (contador.falha())
        return falhou<QString>(motivo, contador.falha());
    NumeracaoRecibos n = recordFromBytes<NumeracaoRecibos>(contador.ler(NumeracaoRecibos::length));
    if (contador.falha())
        return falhou<QString>(motivo, contador.falha());
    const std::optional<QString> numero = NumeroRecibo(n, ano);
    if (!numero)
        return falhou<QString>(motivo, Contadores::Danificado(NumeracaoRecibos::fileName, n.UltimoNum));
    // Advanced only after NumeroRecibo, which adds the 1 itself; the other way round the receipt
    // would be one ahead of the counter.
    n.UltimoNum = std::floor(n.UltimoNum) + 1;
    if (const Failure f = contador.gravar(recordBytes(n)); f)
        return falhou<QString>(motivo, f);
    return numero;
}

std::vector<MovimentoConta> MovimentosDoSocio(double codInt, Filtro filtro)
{
    std::vector<MovimentoConta> out;
    const std::optional<RegistosDoSocio> registos =
        RecordFile(ContaCorrente::fileName, ContaCorrente::length).read<ContaCorrente>(qint64(codInt)).movimentos();
    if (!registos)
        return out;
    const RecordFile ledger(MovimentoConta::fileName, MovimentoConta::length);
    using Dono = Fields<&MovimentoConta::CodInt>;
    const Dono::Places& at = Dono::places();
    MovimentoConta who;
    // The range runs from the member's first movement to his last and may hold those of others
    // between them, so CodInt alone is decoded first and the whole record only for his own.
    // Returning true goes on to the next record.
    ledger.scanRange(registos->primeiro, registos->ultimo, [&](qint64, QByteArrayView bytes) {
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
