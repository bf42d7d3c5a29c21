// The member file viewer's list of active members with their balances, on a
// generated association of 100,000 members, handed to a grid as the window
// does, against its baseline in the same run: a bulk read of "socsave.dbf"
// and "socccr.db_" and the same rows, made before the clock runs, handed to a
// grid the same way. Target: at most 2x. The bulk read alone, and a plain
// decoding scan of the same fields that builds nothing, are shown beside it.
// One member's whole file (every per-member file read by record number) is
// shown for comparison.
#include "bench/BenchSupport.h"
#include "bench/DemoFolder.h"
#include "core/records/LedgerRecords.h"
#include "members/model/VisualizarFicha.h"
#include "platform/widgets/grid/GridModel.h"

#include <QCoreApplication>

namespace {

BenchSupport::DemoFolder& folder()
{
    static BenchSupport::DemoFolder f{100000, 1, QDate(2026, 12, 14)};
    return f;
}

// The grid the window fills: its header row, then the list's rows handed over whole.
qint64 aGrelha(PackedRows&& linhas)
{
    GridModel grelha;
    grelha.setCols(VisualizarFicha::ColunasLista);
    grelha.setRows(1);
    grelha.replaceRowsFrom(1, std::move(linhas));
    return grelha.rows() - 1;
}

}  // namespace

static void BM_ListaSocios(benchmark::State& state)
{
    folder();
    for (auto _ : state)
        state.counters["rows"] = double(aGrelha(VisualizarFicha::ListaSocios()));
}
BENCHMARK(BM_ListaSocios)->Unit(benchmark::kMillisecond);

static void BM_ListaSocios_MesmoTrabalho(benchmark::State& state)
{
    folder();
    const PackedRows prontas = VisualizarFicha::ListaSocios();
    for (auto _ : state) {
        state.PauseTiming();
        PackedRows copia = BenchSupport::copyOf(prontas);
        state.ResumeTiming();
        for (const QString& f : {FichaSocio::fileName, ContaCorrente::fileName})
            benchmark::DoNotOptimize(BenchSupport::bulkRead(f));
        state.counters["rows"] = double(aGrelha(std::move(copia)));
    }
}
BENCHMARK(BM_ListaSocios_MesmoTrabalho)->Unit(benchmark::kMillisecond);

static void BM_ListaSocios_BulkRead(benchmark::State& state)
{
    folder();
    for (auto _ : state)
        for (const QString& f : {FichaSocio::fileName, ContaCorrente::fileName})
            benchmark::DoNotOptimize(BenchSupport::bulkRead(f));
}
BENCHMARK(BM_ListaSocios_BulkRead)->Unit(benchmark::kMillisecond);

static void BM_ListaSocios_Baseline(benchmark::State& state)
{
    folder();
    for (auto _ : state) {
        double saldo = 0;
        RecordFile(ContaCorrente::fileName, ContaCorrente::length)
            .scanFields<&ContaCorrente::TotalDebitos, &ContaCorrente::TotalCreditos>(
                [&](qint64, const ContaCorrente& c) {
                    saldo += c.TotalDebitos - c.TotalCreditos;
                    return true;
                });
        qint64 activos = 0, letras = 0;
        RecordFile(FichaSocio::fileName, FichaSocio::length)
            .scanFields<&FichaSocio::CodInt, &FichaSocio::NumSocio, &FichaSocio::Nome, &FichaSocio::Morada,
                        &FichaSocio::Localidade, &FichaSocio::Estado>([&](qint64, const FichaSocio& s) {
                activos += s.activo();
                letras += s.NumSocio.size() + s.Nome.size() + s.Morada.size() + s.Localidade.size();
                return true;
            });
        state.counters["rows"] = double(activos);
        benchmark::DoNotOptimize(saldo);
        benchmark::DoNotOptimize(letras);
    }
}
BENCHMARK(BM_ListaSocios_Baseline)->Unit(benchmark::kMillisecond);

static void BM_LerFicha(benchmark::State& state)
{
    folder();
    double codInt = 1;
    for (auto _ : state) {
        const std::optional<VisualizarFicha::Ficha> f = VisualizarFicha::LerFicha(codInt);
        benchmark::DoNotOptimize(f->Nome);
        codInt = codInt >= 99999 ? 1 : codInt + 997;
    }
}
BENCHMARK(BM_LerFicha)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return BenchSupport::run(argc, argv,
                             {{"BM_ListaSocios", "BM_ListaSocios_MesmoTrabalho", 2.0},
                              {"BM_ListaSocios", "BM_ListaSocios_BulkRead", 0},
                              {"BM_ListaSocios", "BM_ListaSocios_Baseline", 0}});
}
