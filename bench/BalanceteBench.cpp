// The balance sheet, the collection map and the movement history on a
// generated association (100,000 members, five years of movements up to a
// fixed last day, the clock pinned to it), with the bounds their windows open
// with; each against the same work done the plainest way in the same run: a
// bulk read of the ledger and of the member file, then what the query does
// that is not reading, from its results made before the clock runs: the
// balance sheet's rows sorted by the grid's sort on the same columns and its
// report's boxes written to a spool a page at a time; the map's rows sorted
// the same way; the history's rows handed to the grid whole. Targets: the
// balance-sheet query with its report composed, and the map query, at most 3×
// their baselines; the history of every register into the grid at most 5×,
// taking under 500 MB beyond what the process held. A bulk read alone and a
// decoding scan of both files are shown beside them.
#include "accounts/model/DocumentosRecebidos.h"
#include "bench/BenchSupport.h"
#include "bench/DemoFolder.h"
#include "bench/SameSpool.h"
#include "collection/model/Balancete.h"
#include "collection/model/HistoricoMovimentos.h"
#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFile.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "platform/grid/GridRules.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"
#include "platform/widgets/grid/MSFlexGrid.h"

#include <QApplication>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {

const QDate UltimoDia(2026, 12, 14);
// The memory the history takes at its peak while it fills its grid, beyond
// what the process held before: the same whatever the benchmarks before it
// left behind.
const std::string MemoriaHistorico = "history memory at its peak";

struct Folder {
    BenchSupport::DemoFolder demo{100000, 5, UltimoDia};
    Folder() { Clock::pin(QDateTime(UltimoDia, QTime(18, 0))); }
};

Folder& folder()
{
    static Folder f;
    return f;
}

// The bounds the balance windows open with: every member, category and collector.
Balancete::Filtro filtro()
{
    Balancete::Filtro f;
    f.corte = Regional::dayNumber(QDate(UltimoDia.year(), 12, 31));
    f.ano = UltimoDia.year();
    f.socio1 = 1;
    f.socio2 = 1e9;
    f.categoria1 = 0;
    f.categoria2 = 99;
    f.cobrador1 = 0;
    f.cobrador2 = 99;
    return f;
}

}  // namespace

// The ledger and the member file read in bulk.
static void BM_Baseline_BulkReadLedgerAndMembers(benchmark::State& state)
{
    folder();
    for (auto _ : state)
        for (const QString& f : {MovimentoConta::fileName, FichaSocio::fileName})
            benchmark::DoNotOptimize(BenchSupport::bulkRead(f));
}
BENCHMARK(BM_Baseline_BulkReadLedgerAndMembers)->Unit(benchmark::kMillisecond);

static void BM_Baseline_ScanLedgerAndMembers(benchmark::State& state)
{
    folder();
    for (auto _ : state) {
        double soma = 0;
        const RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
        razao.scanRecords<MovimentoConta>([&](qint64, const MovimentoConta& m) {
            soma += m.Debito - m.Credito;
            return true;
        });
        qint64 activos = 0;
        const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
        socios.scanRecords<FichaSocio>([&](qint64, const FichaSocio& s) {
            activos += s.activo();
            return true;
        });
        benchmark::DoNotOptimize(soma);
        state.counters["movements"] = double(razao.recordCount());
        state.counters["members"] = double(activos);
    }
}
BENCHMARK(BM_Baseline_ScanLedgerAndMembers)->Unit(benchmark::kMillisecond);

// Rows of texts as the queries give them, sorted on columns 0..ultima by the
// grid's sort and put in that order: what the queries do after reading.
static void ordenarComoAGrelha(std::vector<QStringList>& linhas, int ultima)
{
    const std::vector<int> ordem =
        GridRules::sortOrder(0, int(linhas.size()) - 1, 0, ultima, GridRules::SortGenericAscending,
                             [&](int l, int c) { return linhas[size_t(l)].value(c); });
    std::vector<QStringList> ordenadas;
    ordenadas.reserve(ordem.size());
    for (const int i : ordem)
        ordenadas.push_back(std::move(linhas[size_t(i)]));
    linhas = std::move(ordenadas);
}

static void lerEmBloco()
{
    for (const QString& f : {MovimentoConta::fileName, FichaSocio::fileName})
        benchmark::DoNotOptimize(BenchSupport::bulkRead(f));
}

static void BM_Baseline_Balancete(benchmark::State& state)
{
    folder();
    const std::vector<QStringList> prontas = Balancete::Consultar(filtro()).linhas;
    const QString spool = GerirFicheiros::FicheiroTemporario();
    Balancete::Impressao im;
    im.data = QStringLiteral("31-12-2026");
    Balancete::ComporBalancete(
        im, int(prontas.size()), [&](int l, int c) { return prontas[size_t(l)][c]; }, spool);
    ImpreCxTxt::closeSpool();
    const BenchSupport::SameSpool mesmas(spool);
    for (auto _ : state) {
        lerEmBloco();
        std::vector<QStringList> linhas = prontas;
        ordenarComoAGrelha(linhas, 7);
        mesmas.write();
        benchmark::DoNotOptimize(linhas.data());
    }
    QFile::remove(spool);
}
BENCHMARK(BM_Baseline_Balancete)->Unit(benchmark::kMillisecond);

static void BM_Balancete_ConsultaComRelatorio(benchmark::State& state)
{
    folder();
    int paginas = 0;
    for (auto _ : state) {
        const Balancete::Resultado r = Balancete::Consultar(filtro());
        Balancete::Impressao im;
        im.data = QStringLiteral("31-12-2026");
        const QString spool = GerirFicheiros::FicheiroTemporario();
        paginas = Balancete::ComporBalancete(
            im, int(r.linhas.size()), [&](int l, int c) { return r.linhas[size_t(l)][c]; }, spool);
        ImpreCxTxt::closeSpool();
        state.PauseTiming();
        QFile::remove(spool);
        state.ResumeTiming();
        state.counters["rows"] = double(r.linhas.size());
    }
    state.counters["pages"] = paginas;
}
BENCHMARK(BM_Balancete_ConsultaComRelatorio)->Unit(benchmark::kMillisecond);

static void BM_Balancete_Consulta(benchmark::State& state)
{
    folder();
    for (auto _ : state) {
        const Balancete::Resultado r = Balancete::Consultar(filtro());
        state.counters["rows"] = double(r.linhas.size());
    }
}
BENCHMARK(BM_Balancete_Consulta)->Unit(benchmark::kMillisecond);

static void BM_Baseline_Mapa(benchmark::State& state)
{
    folder();
    const std::vector<QStringList> prontas = Balancete::ConsultarMapa(filtro()).linhas;
    for (auto _ : state) {
        lerEmBloco();
        std::vector<QStringList> linhas = prontas;
        ordenarComoAGrelha(linhas, 6);
        benchmark::DoNotOptimize(linhas.data());
    }
}
BENCHMARK(BM_Baseline_Mapa)->Unit(benchmark::kMillisecond);

static void BM_Mapa_Consulta(benchmark::State& state)
{
    folder();
    for (auto _ : state) {
        const Balancete::Resultado r = Balancete::ConsultarMapa(filtro());
        state.counters["rows"] = double(r.linhas.size());
    }
}
BENCHMARK(BM_Mapa_Consulta)->Unit(benchmark::kMillisecond);

HistoricoMovimentos::Filtro todos()
{
    HistoricoMovimentos::Filtro f;
    f.registo1 = 1;
    f.registo2 = double(RecordFile(MovimentoConta::fileName, MovimentoConta::length).recordCount());
    f.dia1 = 0;
    f.dia2 = 1e9;
    f.socio2 = 1e9;
    f.tipo2 = f.cobrador2 = f.operador2 = 99;
    return f;
}

// The query alone, its rows not handed to a grid: what the grid adds is the difference.
static void BM_Historico_TodosOsRegistosSemGrelha(benchmark::State& state)
{
    folder();
    const QStringList descricoes = DocumentosRecebidos::EntradasDescricoes(DocumentosRecebidos::Descricoes(), 1, 40);
    for (auto _ : state) {
        const HistoricoMovimentos::Resultado r = HistoricoMovimentos::Consultar(todos(), descricoes);
        state.counters["rows"] = double(r.listados);
    }
}
BENCHMARK(BM_Historico_TodosOsRegistosSemGrelha)->Unit(benchmark::kMillisecond);

// The history's baseline: the files read in bulk and the same rows, copied
// before the clock runs, handed to the grid whole.
static void BM_Baseline_Historico(benchmark::State& state)
{
    folder();
    const QStringList descricoes = DocumentosRecebidos::EntradasDescricoes(DocumentosRecebidos::Descricoes(), 1, 40);
    const PackedRows prontas = HistoricoMovimentos::Consultar(todos(), descricoes).linhas;
    for (auto _ : state) {
        state.PauseTiming();
        PackedRows copia = BenchSupport::copyOf(prontas);
        state.ResumeTiming();
        lerEmBloco();
        MSFlexGrid grid;
        grid.setCols(HistoricoMovimentos::Colunas);
        grid.setRows(1);
        grid.replaceRowsFrom(1, std::move(copia));
        state.counters["rows"] = double(grid.Rows() - 1);
    }
}
BENCHMARK(BM_Baseline_Historico)->Unit(benchmark::kMillisecond)->Iterations(2);

static void BM_Historico_TodosOsRegistosNaGrelha(benchmark::State& state)
{
    folder();
    const QStringList descricoes = DocumentosRecebidos::EntradasDescricoes(DocumentosRecebidos::Descricoes(), 1, 40);
    const HistoricoMovimentos::Filtro f = todos();
    for (auto _ : state) {
        // Reading the memory is the benchmark's work, not the window's.
        state.PauseTiming();
        BenchSupport::resetPeakMemory();
        const double antes = BenchSupport::residentMemoryMB();
        state.ResumeTiming();
        // The window's way: the rows found handed to the grid whole.
        MSFlexGrid grid;
        grid.setCols(HistoricoMovimentos::Colunas);
        grid.setRows(1);
        HistoricoMovimentos::Resultado r = HistoricoMovimentos::Consultar(f, descricoes);
        grid.replaceRowsFrom(1, std::move(r.linhas));
        state.counters["rows"] = double(r.listados);
        if (const double pico = BenchSupport::peakMemoryMB(); pico >= 0 && antes >= 0)
            BenchSupport::sample(MemoriaHistorico, pico - antes);
    }
}
BENCHMARK(BM_Historico_TodosOsRegistosNaGrelha)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return BenchSupport::run(
        argc, argv,
        {{"BM_Balancete_ConsultaComRelatorio", "BM_Baseline_Balancete", 3},
         {"BM_Mapa_Consulta", "BM_Baseline_Mapa", 3},
         {"BM_Historico_TodosOsRegistosNaGrelha/iterations:2", "BM_Baseline_Historico/iterations:2", 5},
         {MemoriaHistorico, "", 500, "MB"},
         {"BM_Balancete_ConsultaComRelatorio", "BM_Baseline_BulkReadLedgerAndMembers", 0},
         {"BM_Balancete_ConsultaComRelatorio", "BM_Baseline_ScanLedgerAndMembers", 0},
         {"BM_Historico_TodosOsRegistosSemGrelha", "BM_Baseline_ScanLedgerAndMembers", 0}});
}
