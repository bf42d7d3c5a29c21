// The birthday listing over a whole year on a generated association of 100,000
// members: the query with its sort, and the composition of its print, each
// against the same work done the plainest way in the same run. The query's
// baseline: a bulk read of the member file, the same rows (made before the
// clock runs) packed as the query packs them, and the grid's sort of them on
// the same columns. The composition's: the same boxes written to a spool a
// page at a time. Targets: query and sort, and composition, each at most 3x
// its baseline. A bulk read and a decoded scan of the member file
// (every field of every record) are shown beside them.
#include "bench/BenchSupport.h"
#include "bench/DemoFolder.h"
#include "bench/SameSpool.h"
#include "core/files/RecordFile.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/FichaSocio.h"
#include "listings/model/Aniversarios.h"
#include "platform/time/Clock.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {

const QDate Hoje(2026, 12, 14);

BenchSupport::DemoFolder& folder()
{
    static BenchSupport::DemoFolder f(100000, 1, Hoje);
    Clock::pin(QDateTime(Hoje, QTime(10, 0)));
    return f;
}

const Aniversarios::Criterios Ano{QStringLiteral("14-12-2026"), QStringLiteral("13-12-2027"), QStringLiteral("1"),
                                  QStringLiteral("999999")};

}  // namespace

// The member file read in bulk.
static void BM_Socios_BulkRead(benchmark::State& state)
{
    folder();
    for (auto _ : state)
        for (const QString& f : {FichaSocio::fileName})
            benchmark::DoNotOptimize(BenchSupport::bulkRead(f));
}
BENCHMARK(BM_Socios_BulkRead)->Unit(benchmark::kMillisecond);

// Every record decoded whole, nothing done with it.
static void BM_Socios_DecodedScan(benchmark::State& state)
{
    folder();
    for (auto _ : state) {
        const RecordFile f(FichaSocio::fileName, FichaSocio::length);
        qint64 n = 0;
        f.scanRecords<FichaSocio>([&](qint64, const FichaSocio& s) {
            n += s.Nome.size();
            return true;
        });
        benchmark::DoNotOptimize(n);
    }
}

// The query's baseline: the member file read in bulk, the rows the query
// gives packed the same way, and sorted on the same columns by the grid's sort.
static void BM_SocAniv_QueryBaseline(benchmark::State& state)
{
    folder();
    const PackedRows l = Aniversarios::Consultar(Ano);
    std::vector<QStringList> prontas(size_t(l.rows()));
    for (int r = 0; r < l.rows(); ++r)
        for (int c = 0; c < 10; ++c)
            prontas[size_t(r)].append(l.text(r, c));
    for (auto _ : state) {
        benchmark::DoNotOptimize(BenchSupport::bulkRead(FichaSocio::fileName));
        PackedRows linhas;
        linhas.setCols(10);
        for (const QStringList& fila : prontas)
            linhas.appendRow(fila);
        linhas.reorder(0, GridRules::sortOrder(linhas, 0, linhas.rows() - 1, 8, 9, GridRules::SortGenericAscending));
        benchmark::DoNotOptimize(linhas.rows());
    }
}
BENCHMARK(BM_SocAniv_QueryBaseline)->Unit(benchmark::kMillisecond);

static void BM_SocAniv_QueryAndSort(benchmark::State& state)
{
    folder();
    size_t linhas = 0;
    for (auto _ : state)
        linhas = size_t(Aniversarios::Consultar(Ano).rows());
    state.counters["rows"] = double(linhas);
}

// The part of the query that is the grid's sort, over rows already built.
static void BM_SocAniv_SortOnly(benchmark::State& state)
{
    folder();
    const PackedRows l = Aniversarios::Consultar(Ano);
    for (auto _ : state)
        benchmark::DoNotOptimize(GridRules::sortOrder(1, l.rows(), 8, 9, GridRules::SortGenericAscending,
                                                      [&l](int r, int c) { return l.text(r - 1, c); }));
}

static void BM_SocAniv_Compose(benchmark::State& state)
{
    folder();
    const PackedRows l = Aniversarios::Consultar(Ano);
    const GridRules::CellText texto = [&l](int r, int c) { return l.text(r - 1, c); };
    const int n = l.rows();
    const int estimativa = Aniversarios::EstimarPaginas(n, texto);
    const QString spool = QDir::current().filePath(QStringLiteral("CRVaniv.tmp"));
    int paginas = 0;
    for (auto _ : state) {
        QFile::remove(spool);
        paginas = Aniversarios::Imprimir(n, texto, Ano, false, {}, estimativa, spool);
        ImpreCxTxt::closeSpool();
    }
    QFile::remove(spool);
    state.counters["pages"] = paginas;
}

BENCHMARK(BM_Socios_DecodedScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SocAniv_QueryAndSort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SocAniv_SortOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SocAniv_Compose)->Unit(benchmark::kMillisecond);

// The composition's baseline: the boxes it composed, written again a page at a time.
static void BM_SocAniv_ComposeBaseline(benchmark::State& state)
{
    folder();
    const PackedRows l = Aniversarios::Consultar(Ano);
    const GridRules::CellText texto = [&l](int r, int c) { return l.text(r - 1, c); };
    const QString spool = QDir::current().filePath(QStringLiteral("CRVaniv.tmp"));
    QFile::remove(spool);
    Aniversarios::Imprimir(l.rows(), texto, Ano, false, {}, Aniversarios::EstimarPaginas(l.rows(), texto), spool);
    ImpreCxTxt::closeSpool();
    const BenchSupport::SameSpool mesmas(spool);
    for (auto _ : state)
        mesmas.write();
    QFile::remove(spool);
    state.counters["pages"] = double(mesmas.pages());
}
BENCHMARK(BM_SocAniv_ComposeBaseline)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return BenchSupport::run(argc, argv,
                             {{"BM_SocAniv_QueryAndSort", "BM_SocAniv_QueryBaseline", 3},
                              {"BM_SocAniv_Compose", "BM_SocAniv_ComposeBaseline", 3},
                              {"BM_SocAniv_QueryAndSort", "BM_Socios_BulkRead", 0},
                              {"BM_SocAniv_QueryAndSort", "BM_Socios_DecodedScan", 0},
                              {"BM_SocAniv_SortOnly", "BM_Socios_DecodedScan", 0}});
}
