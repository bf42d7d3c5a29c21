/*
 * Reads a member's unpaid movements from the ledger file and turns them into grid rows. Pendentes
 * collects the movements, and Consultar splits them into listed and left-out documents, sorts the
 * listed ones and asks Saldos for the balance after each. Both sets have to reach
 * Saldos::DosDocumentos, and the listed ones already in date order, because its results are
 * matched to the rows by position. No state is kept between calls.
 */
#include "collection/model/DocumentosPorLiquidar.h"

#include "core/dates/ValorDatas.h"
#include "core/records/FichaSocio.h"
#include "core/records/Saldos.h"
#include "core/records/TabelaSaldos.h"
#include "platform/regional/Cents.h"
#include "platform/regional/Regional.h"

#include <algorithm>

namespace DocumentosPorLiquidar {

std::vector<MovimentoConta> Pendentes(double codInt, const std::function<bool(const MovimentoConta&)>& aceitar)
{
    std::vector<MovimentoConta> r;
    // Written as a negation so that NaN is turned away too; `codInt < 1` would let it through to
    // the cast to a record number.
    if (!(codInt >= 1))
        return r;
    const std::optional<RegistosDoSocio> registos =
        RecordFile(ContaCorrente::fileName, ContaCorrente::length).read<ContaCorrente>(qint64(codInt)).movimentos();
    if (!registos)
        return r;
    const RecordFile diario(MovimentoConta::fileName, MovimentoConta::length);
    diario.scanRange(registos->primeiro, registos->ultimo, [&](qint64, QByteArrayView bytes) {
        const MovimentoConta m = recordFromBytes<MovimentoConta>(bytes);
        // An empty `aceitar` admits all pending movements; it is tested first because calling an
        // empty std::function throws.
        if (m.CodInt == codInt && m.pendente() && (!aceitar || aceitar(m)))
            r.push_back(m);
        return true;
    });
    return r;
}

std::vector<QString> Descricoes()
{
    // One slot more than the highest code, so that a code is its own index; slot 0 stays empty.
    std::vector<QString> d(CodigosDescricao::Maximo + 1);
    const RecordFile f(DescricaoMovimento::fileName, DescricaoMovimento::length);
    f.scanRange(1, CodigosDescricao::Maximo, [&](qint64 n, QByteArrayView bytes) {
        QString t = recordFromBytes<DescricaoMovimento>(bytes).Descricao;
        while (!t.isEmpty() && (t.back() == u' ' || t.back() == QChar(0)))
            t.chop(1);
        d[size_t(n)] = t;
        return true;
    });
    return d;
}

QStringList ListaDescricoes(const std::vector<QString>& descricoes)
{
    QStringList l;
    // Codes without text are skipped, so a place in the list is not the code: the two-digit prefix
    // carries it.
    for (size_t c = 1; c < descricoes.size(); ++c)
        if (!descricoes[c].isEmpty())
            l << QStringLiteral("%1-%2").arg(c, 2, 10, QChar(u'0')).arg(descricoes[c]);
    return l;
}

QString Valor(double v) { return Regional::formatNumber(v, u"###,##0.00"); }

std::vector<Saldos::Documento> Valores(const std::vector<MovimentoConta>& docs)
{
    std::vector<Saldos::Documento> v;
    v.reserve(docs.size());
    for (const MovimentoConta& m : docs)
        v.push_back({m.Debito, m.Credito});
    return v;
}

std::vector<QStringList> Consultar(double codInt, const Intervalo& i, QString* semSaldo)
{
    // Compared as day numbers, since "dd-mm-yyyy" texts do not sort by date.
    const double desde = ValorDatas::ValorData(i.desde), ate = ValorDatas::ValorData(i.ate);
    // His documents the query lists, and those it leaves out: the balance
    // beside the rows is his balance less these.
    std::vector<MovimentoConta> docs, fora;
    for (MovimentoConta& m : Pendentes(codInt)) {
        const double dia = ValorDatas::ValorData(m.Data);
        const bool listado =
            dia >= desde && dia <= ate && m.CodDescricao >= i.codigoDe && m.CodDescricao <= i.codigoAte;
        (listado ? docs : fora).push_back(std::move(m));
    }
    // A stable sort keeps movements of one day in the order Pendentes read them. It must come
    // before Valores(docs), as `apos[k]` belongs to `docs[k]`.
    std::stable_sort(docs.begin(), docs.end(), [](const MovimentoConta& a, const MovimentoConta& b) {
        return ValorDatas::ValorData(a.Data) < ValorDatas::ValorData(b.Data);
    });
    const std::vector<QString> descricoes = Descricoes();
    // The balances from the one source: a member whose balance cannot be
    // known has none on any row.
    const Saldo saldo = Saldos::DasContas({codInt}).de(codInt);
    if (semSaldo)
        *semSaldo = saldo.motivo();
    // With a balance of 18 and a left-out debit of 3, the last row shows 15.
    const std::optional<Saldos::SaldosDocumentos> saldos = Saldos::DosDocumentos(saldo, Valores(docs), Valores(fora));
    std::vector<QStringList> r;
    for (size_t k = 0; k < docs.size(); ++k) {
        const MovimentoConta& m = docs[k];
        const int codigo = int(m.CodDescricao);
        // The texts follow the order of Coluna; the last one is the date's day number in plain
        // digits.
        r.push_back({QString::number(m.NumReg, 'f', 0), m.Data,
                     codigo >= 1 && codigo <= CodigosDescricao::Maximo ? descricoes[size_t(codigo)] : QString(),
                     m.NumDoc.trimmed(), ValorMostrado(m.Debito), ValorMostrado(m.Credito),
                     saldos ? CentimosMostrados(saldos->apos[k]) : QString(),
                     QString::number(ValorDatas::ValorData(m.Data), 'f', 0)});
    }
    return r;
}

double CobradorDoSocio(double codInt)
{
    if (!(codInt >= 1))
        return 0;
    return RecordFile(CobradorSocio::fileName, CobradorSocio::length).read<CobradorSocio>(qint64(codInt)).CodCobrador;
}

}  // namespace DocumentosPorLiquidar
