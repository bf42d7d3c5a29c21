// The direct-debit selection of the PS2 window on a generated association
// (100,000 members, ten years of movements, about a third paying by bank),
// against a bulk read of the three files it reads plus composing the same rows
// from ready texts (NIB check and references included), and, shown beside it,
// decoding scans of the three files, in the same run.
#include "bank/model/SeleccaoDebitos.h"
#include "bench/BenchSupport.h"
#include "bench/DemoFolder.h"
#include "core/records/FichaBancaria.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "core/records/nibS.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

const QDate Dia(2026, 12, 14);

void folder() { static const BenchSupport::DemoFolder f(100000, 10, Dia); }

SeleccaoDebitos::Criterios criterios()
{
    SeleccaoDebitos::Criterios c;
    c.BancoDe = QStringLiteral("A");
    c.BancoAte = QStringLiteral("ZZZ");
    c.SocioDe = 1;
    c.SocioAte = 1e9;
    c.SaldoMinimo = 1;
    c.SaldoMaximo = 10000;
    c.DataPendentes = QStringLiteral("14-12-2026");
    c.CodEntidadeCredora = QStringLiteral("104321");
    c.RefOperacao = QStringLiteral("DEZ2026");
    c.ApenasAceites = false;
    return c;
}

template <class R> qint64 decode()
{
    qint64 n = 0;
    const RecordFile f(R::fileName, R::length);
    f.template scanRecords<R>([&](qint64, const R& r) {
        benchmark::DoNotOptimize(&r);
        ++n;
        return true;
    });
    return n;
}

}  // namespace

static void BM_Seleccao(benchmark::State& s)
{
    folder();
    size_t rows = 0;
    for (auto _ : s)
        rows = SeleccaoDebitos::Seleccionar(criterios()).size();
    s.counters["rows"] = double(rows);
}

static void BM_DecodingScans(benchmark::State& s)
{
    folder();
    for (auto _ : s)
        benchmark::DoNotOptimize(decode<FichaSocio>() + decode<FichaBancaria>() + decode<MovimentoConta>());
}

// The three files read in bulk and nothing else, shown.
static void BM_BulkReadOnly(benchmark::State& s)
{
    folder();
    for (auto _ : s)
        for (const QString& name : {FichaSocio::fileName, FichaBancaria::fileName, MovimentoConta::fileName})
            benchmark::DoNotOptimize(BenchSupport::bulkRead(name));
}

// What the selection cannot do without: the three files read in bulk and the
// same rows composed from ready texts (each a fresh copy), their NIBs checked
// and their two references made as every debit needs them.
static void BM_BulkRead(benchmark::State& s)
{
    folder();
    const SeleccaoDebitos::Criterios c = criterios();
    const std::vector<LinhaDebito> prontas = SeleccaoDebitos::Seleccionar(c);
    const auto copia = [](const QString& t) { return QString(t.constData(), t.size()); };
    for (auto _ : s) {
        for (const QString& name : {FichaSocio::fileName, FichaBancaria::fileName, MovimentoConta::fileName})
            benchmark::DoNotOptimize(BenchSupport::bulkRead(name));
        std::vector<LinhaDebito> linhas;
        for (const LinhaDebito& p : prontas) {
            LinhaDebito l;
            l.CodInt = p.CodInt;
            l.NumSocio = copia(p.NumSocio);
            l.Nome = copia(p.Nome);
            l.NIB = copia(p.NIB);
            l.BancoOuMotivo = copia(p.BancoOuMotivo);
            benchmark::DoNotOptimize(nibS::ValidaNIB(l.NIB));
            l.Valor = p.Valor;
            l.EstadoDebito = p.EstadoDebito;
            l.RefEmpresa = DebitosDirectos::RefEmpresa(c.CodEntidadeCredora, l.CodInt);
            l.RefTransferencia = DebitosDirectos::RefTransferencia(c.RefOperacao, l.NumSocio);
            linhas.push_back(std::move(l));
        }
        benchmark::DoNotOptimize(linhas.data());
    }
}

BENCHMARK(BM_Seleccao)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodingScans)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BulkRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BulkReadOnly)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return BenchSupport::run(argc, argv,
                             {{"BM_Seleccao", "BM_BulkRead", 2},
                              {"BM_Seleccao", "BM_BulkReadOnly", 0},
                              {"BM_Seleccao", "BM_DecodingScans", 0}});
}
