// The direct-debit selection of the PS2 window on a generated association
// (100,000 members, ten years of movements, about a third paying by bank),
// against decoding scans of the three files it reads, and against a bulk read
// of their bytes, in the same run.
#include "accounts/model/LedgerRecords.h"
#include "bank/model/FichaBancaria.h"
#include "bank/model/SeleccaoDebitos.h"
#include "bench/BenchSupport.h"
#include "bench/DemoFolder.h"
#include "members/model/FichaSocio.h"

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

static void BM_BulkRead(benchmark::State& s)
{
    folder();
    for (auto _ : s)
        for (const QString& name : {FichaSocio::fileName, FichaBancaria::fileName, MovimentoConta::fileName})
            benchmark::DoNotOptimize(BenchSupport::bulkRead(name));
}

BENCHMARK(BM_Seleccao)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodingScans)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BulkRead)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return BenchSupport::run(argc, argv, {{"BM_Seleccao", "BM_BulkRead", 2}, {"BM_Seleccao", "BM_DecodingScans", 0}});
}
