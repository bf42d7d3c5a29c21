#include "collection/model/SaldosSocios.h"

#include "accounts/model/LedgerRecords.h"
#include "core/dates/ValorDatas.h"
#include "core/files/RecordFile.h"
#include "listings/model/ConsultaSocios.h"
#include "members/model/FichaSocio.h"
#include "platform/regional/Regional.h"

#include <QDate>
#include <cmath>

namespace SaldosSocios {

qint64 Contador()
{
    const TaggedValue guardado = RecordFile(ContadorCodInt::fileName).readTagged(1);
    double v = 0;
    std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, QString>)
                v = Regional::parseNumber(x.trimmed()).value_or(0);
            else if constexpr (!std::is_same_v<T, std::monostate>)
                v = double(x);
        },
        guardado);
    if (!(v >= 1) || v > 2147483647.0)
        return 0;
    return qint64(std::floor(v));
}

Tabelas Acumular(double corte, int ano, qint64 codigos,
                 const std::function<bool(qint64 contados, qint64 registos)>& progresso)
{
    Tabelas t;
    const size_t inicial = size_t(std::max<qint64>(codigos, 0)) + 1;
    for (auto* v : {&t.debitos, &t.creditos, &t.debitosAno, &t.creditosAno})
        v->assign(inicial, 0);
    const double anoDe = ano > 0 ? Regional::dayNumber(QDate(ano, 1, 1)) : 1;
    const double anoAte = ano > 0 ? Regional::dayNumber(QDate(ano, 12, 31)) : 0;

    const RecordFile f(MovimentoConta::fileName, MovimentoConta::length);
    const qint64 registos = f.recordCount();
    qint64 contados = 0;
    f.scanFields<&MovimentoConta::Data, &MovimentoConta::CodInt, &MovimentoConta::Debito, &MovimentoConta::Credito,
                 &MovimentoConta::Estado>([&](qint64, const MovimentoConta& m) {
        if (m.Estado != MovimentoConta::EstadoValido || !(m.CodInt >= 0) || m.CodInt > 2147483647.0)
            return true;
        const double dia = ValorDatas::ValorData(m.Data);
        if (dia > corte)
            return true;
        const size_t k = size_t(m.CodInt);
        if (k >= t.debitos.size()) {
            const size_t n = std::max(k + 1, t.debitos.size() * 2);
            for (auto* v : {&t.debitos, &t.creditos, &t.debitosAno, &t.creditosAno})
                v->resize(n, 0);
        }
        t.debitos[k] += m.Debito;
        t.creditos[k] += m.Credito;
        if (dia >= anoDe && dia <= anoAte) {
            t.debitosAno[k] += m.Debito;
            t.creditosAno[k] += m.Credito;
        }
        ++contados;
        return !(progresso && (contados & 1023) == 0 && !progresso(contados, registos));
    });
    if (progresso)
        progresso(contados, registos);
    return t;
}

void PercorrerSocios(qint64 codigos, const std::function<bool(const Socio&, qint64 registos)>& visita)
{
    if (codigos <= 0)
        return;
    std::vector<double> cobradores;
    {
        const RecordFile f(CobradorSocio::fileName, CobradorSocio::length);
        cobradores.assign(size_t(f.recordCount()) + 1, 0);
        f.scanFields<&CobradorSocio::CodCobrador>([&](qint64 n, const CobradorSocio& c) {
            cobradores[size_t(n)] = c.CodCobrador;
            return true;
        });
    }
    const RecordFile f(FichaSocio::fileName, FichaSocio::length);
    const qint64 registos = f.recordCount();
    Socio s;
    f.scanFields<&FichaSocio::CodInt, &FichaSocio::NumSocio, &FichaSocio::Nome, &FichaSocio::Categoria,
                 &FichaSocio::Estado>([&](qint64 n, const FichaSocio& r) {
        if (!r.activo())
            return true;
        s.codigo = n;
        s.numSocio = ConsultaSocios::SemEspacosFinais(r.NumSocio);
        s.numero = ConsultaSocios::Val(s.numSocio);
        s.nome = ConsultaSocios::SemEspacosFinais(r.Nome);
        s.categoria = r.Categoria;
        s.cobrador = n < qint64(cobradores.size()) ? cobradores[size_t(n)] : 0;
        return visita(s, registos);
    });
}

double SomaArredondada(double soma, double parcela) { return Regional::roundHalfEven(soma + parcela, 2); }

}  // namespace SaldosSocios
