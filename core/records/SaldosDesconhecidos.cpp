/*
 * Gathers the members with no balance to state, reading the account totals first and the ledger
 * second. Both passes fill one table of reasons keyed by internal code, and the ledger pass also
 * keeps the number of the movement at fault. Once Ler() has returned, the queries are lookups in
 * those tables and read no file, so they answer for the moment of the reading.
 */
#include "core/records/SaldosDesconhecidos.h"

#include "core/files/FieldBytes.h"
#include "core/files/RecordFile.h"
#include "core/records/LedgerRecords.h"
#include "core/records/TabelaSaldos.h"

#include <algorithm>

SaldosDesconhecidos SaldosDesconhecidos::Ler()
{
    SaldosDesconhecidos s;
    const RecordFile contas(ContaCorrente::fileName, ContaCorrente::length);
    contas.scanFields<&ContaCorrente::TotalDebitos, &ContaCorrente::TotalCreditos>(
        [&](qint64 n, const ContaCorrente& c) {
            if (!c.saldoCentimos())
                s.m_motivos.insert(n, QStringLiteral("Saldo desconhecido: os totais da conta estão danificados."));
            return true;
        });
    // The first damaged movement of a member names him; an annulled one counts
    // in no balance. The amounts are looked at where they lie: a sound one
    // (nearly every record) costs two comparisons.
    const FieldBytes debito(&MovimentoConta::Debito), credito(&MovimentoConta::Credito),
        codigo(&MovimentoConta::CodInt), estado(&MovimentoConta::Estado);
    constexpr double Maior = Cents::euros(Cents::Maximum);
    // NaN fails both comparisons, so it goes on to the full check below just as an amount out of
    // range does.
    const auto sao = [](double v) { return v >= -Maior && v <= Maior; };
    ValoresLidos valores;
    const RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
    razao.scan([&](qint64 n, QByteArrayView r) {
        const double d = debito.f64(r), c = credito.f64(r);
        if (sao(d) && sao(c))
            return true;
        qint64 cd = 0, cc = 0;
        const qint64 k = chave(codigo.f64(r));
        // The order of these tests matters: centimos() counts the record when an amount is
        // damaged, so annulled movements and codes below 1 are ruled out before it. The contains()
        // test comes after it, so a member's second damaged movement is still counted for the log.
        if (k > 0 && estado.f32(r) == MovimentoConta::EstadoValido && !valores.centimos(d, c, cd, cc) &&
            !s.m_movimentos.contains(k)) {
            s.m_movimentos.insert(k, n);
            // Damaged totals found in the first pass stay as the reason, though the movement's
            // number is kept either way.
            if (!s.m_motivos.contains(k))
                s.m_motivos.insert(
                    k,
                    QStringLiteral("Saldo desconhecido: o movimento nº %1 do diário tem o valor danificado.").arg(n));
        }
        return true;
    });
    valores.registar(MovimentoConta::fileName);
    return s;
}

QList<qint64> SaldosDesconhecidos::codigos() const
{
    QList<qint64> c = m_motivos.keys();
    std::sort(c.begin(), c.end());
    return c;
}

QString SaldosDesconhecidos::motivo(double codInt) const { return m_motivos.value(chave(codInt)); }

QString SaldosDesconhecidos::MensagemLote(const QStringList& numeros, const QString& oQue)
{
    if (numeros.isEmpty())
        return {};
    return QStringLiteral("Ficaram de fora %1 os sócios Nº %2: o seu saldo não pode ser conhecido, pois um valor "
                          "dos seus movimentos ou os totais da sua conta estão danificados.")
        .arg(oQue, numeros.join(QStringLiteral(", ")));
}
