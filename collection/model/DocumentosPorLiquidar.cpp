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
    if (!(codInt >= 1))
        return r;
    const std::optional<RegistosDoSocio> registos =
        RecordFile(ContaCorrente::fileName, ContaCorrente::length).read<ContaCorrente>(qint64(codInt)).movimentos();
    if (!registos)
        return r;
    const RecordFile diario(MovimentoConta::fileName, MovimentoConta::length);
    diario.scanRange(registos->primeiro, registos->ultimo, [&](qint64, QByteArrayView bytes) {
        const MovimentoConta m = recordFromBytes<MovimentoConta>(bytes);
        if (m.CodInt == codInt && m.pendente() && (!aceitar || aceitar(m)))
            r.push_back(m);
        return true;
    });
    return r;
}

std::vector<QString> Descricoes()
{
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
    for (size_t c = 1; c < descricoes.size(); ++c)
        if (!descricoes[c].isEmpty())
            l << QStringLiteral("%1-%2").arg(c, 2, 10, QChar(u'0')).arg(descricoes[c]);
    return l;
}

QString Valor(double v) { return Regional::formatNumber(v, u"###,##0.00"); }

std::vector<QStringList> Consultar(double codInt, const Intervalo& i, QString* semSaldo)
{
    const double desde = ValorDatas::ValorData(i.desde), ate = ValorDatas::ValorData(i.ate);
    const std::vector<MovimentoConta> docs = Pendentes(codInt, [&](const MovimentoConta& m) {
        const double dia = ValorDatas::ValorData(m.Data);
        return dia >= desde && dia <= ate && m.CodDescricao >= i.codigoDe && m.CodDescricao <= i.codigoAte;
    });
    const std::vector<QString> descricoes = Descricoes();
    struct Linha {
        double dia;
        const MovimentoConta* m;
        QStringList textos;
    };
    std::vector<Linha> linhas;
    for (const MovimentoConta& m : docs) {
        const int codigo = int(m.CodDescricao);
        const QString descricao =
            codigo >= 1 && codigo <= CodigosDescricao::Maximo ? descricoes[size_t(codigo)] : QString();
        const double dia = ValorDatas::ValorData(m.Data);
        linhas.push_back({dia,
                          &m,
                          {QString::number(m.NumReg, 'f', 0),
                           m.Data,
                           descricao,
                           m.NumDoc.trimmed(),
                           ValorMostrado(m.Debito),
                           ValorMostrado(m.Credito),
                           {},
                           QString::number(dia, 'f', 0)}});
    }
    std::stable_sort(linhas.begin(), linhas.end(), [](const auto& a, const auto& b) { return a.dia < b.dia; });
    // The running balance is taken through the source, which judges each
    // movement as every balance does; a member whose balance cannot be known
    // has none on any row.
    const Saldos saldos = Saldos::DasContas({codInt});
    const Saldo saldo = saldos.de(codInt);
    if (semSaldo)
        *semSaldo = saldo.motivo();
    SaldoCorrido corrido(saldos, codInt);
    std::vector<QStringList> r;
    for (Linha& l : linhas) {
        corrido.acrescentar(*l.m);
        if (const std::optional<qint64> s = corrido.saldo(); s && saldo.conhecido())
            l.textos[ColSaldo] = Valor(Cents::euros(*s));
        r.push_back(std::move(l.textos));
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
