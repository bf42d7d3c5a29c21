// The listing by admission date on a generated association of 100,000 members:
// queried (read, numbered, sorted, marked), put in the grid's model as the
// window shows it, and composed to a spool as its print, against its baseline
// in the same run: a bulk read of the member file, the same rows (made before
// the clock runs) handed to the grid's model the same way with the same cells
// marked, and the same print's boxes written to a spool a page at a time. A
// plain scan of the member file (the fields the query reads) and the bulk read
// alone are shown beside it. The peak memory of the process is reported with it.
//
// The listing by name, queried with the ranges its window opens with, names
// in the text order (a key made once a row), against the same query with the
// names sorted as they were before that order: by the codes of their
// characters, a key made once a row too. Target: at most 1.5 times that.
#include "bench/BenchSupport.h"
#include "bench/SameSpool.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/FichaSocio.h"
#include "core/records/FicheiroCobradores.h"
#include "core/records/Ultimosocio.h"
#include "listings/model/Listagens.h"
#include "platform/fs/Paths.h"
#include "platform/widgets/grid/GridModel.h"
#include "tools/demodata/DemoGenerator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <numeric>

namespace {

struct Folder {
    QTemporaryDir dir;
    Folder()
    {
        Paths::setCurrent(dir.path());
        DemoData::Options o;
        o.members = 100000;
        o.years = 1;
        o.until = QDate(2026, 12, 14);
        QString error;
        if (!DemoData::generate(o, nullptr, &error))
            std::fprintf(stderr, "generation failed: %s\n", qPrintable(error));
        BenchSupport::writeOutAll();
    }
};

Folder& folder()
{
    static Folder f;
    return f;
}

const ConsultaSocios::Listagem& admissao() { return *Listagens::DaJanela(QStringLiteral("soc313")); }
const ConsultaSocios::Listagem& alfabetica() { return *Listagens::DaJanela(QStringLiteral("soc312")); }

// soc312's ranges as the window opens, over the folder's categories and collectors.
ConsultaSocios::Valores abertura312()
{
    const QStringList categorias = Listagens::EntradasCategorias(), cobradores = FicheiroCobradores::Entradas();
    return {{QStringLiteral("Txt3"), QStringLiteral("1")},
            {QStringLiteral("Txt4"), Ultimosocio::UltimoSocio()},
            {QStringLiteral("Txt1"), QString()},
            {QStringLiteral("Txt2"), QStringLiteral("zzzzzz")},
            {QStringLiteral("Combo1"), categorias.value(0)},
            {QStringLiteral("Combo2"), categorias.value(categorias.size() - 1)},
            {QStringLiteral("Combo6"), cobradores.value(0)},
            {QStringLiteral("Combo7"), cobradores.value(cobradores.size() - 1)},
            {QStringLiteral("Txt9"), QStringLiteral("-999,00")},
            {QStringLiteral("Txt10"), QStringLiteral("999,99")}};
}

// The listing's query done once, marks asked for, with what its print needs:
// a baseline's results made beforehand, or the print measured alone.
struct ListagemFeita {
    const ConsultaSocios::Valores todas{{QStringLiteral("Option3"), QStringLiteral("True")},
                                        {QStringLiteral("Assinala"), QStringLiteral("SIM")}};
    const ConsultaSocios::Resultado r = ConsultaSocios::Consultar(admissao(), todas);
    const GridRules::CellText texto = [this](int l, int c) { return r.linhas.text(l - 1, c); };
    const QString spool = QDir::current().filePath(QStringLiteral("CRVbench.tmp"));

    ListagemFeita() = default;
    ListagemFeita(const ListagemFeita&) = delete;
    ListagemFeita& operator=(const ListagemFeita&) = delete;
    ~ListagemFeita() { QFile::remove(spool); }

    // The print's spool written afresh; its page count.
    int compor() const
    {
        QFile::remove(spool);
        const int paginas = ImpressaoListagem::Compor(admissao().folha(todas, texto), r.linhas.rows(), texto, spool);
        ImpreCxTxt::closeSpool();
        return paginas;
    }
};

}  // namespace

static void BM_Membros_BulkRead(benchmark::State& state)
{
    folder();
    for (auto _ : state)
        benchmark::DoNotOptimize(BenchSupport::bulkRead(Paths::resolve(FichaSocio::fileName)));
}

// The baseline: the same fields of every record, read the program's way, and nothing done with them.
static void BM_Membros_PlainScan(benchmark::State& state)
{
    folder();
    for (auto _ : state) {
        const RecordFile f(FichaSocio::fileName, FichaSocio::length);
        qint64 n = 0;
        f.scanFields(admissao().campos, [&](qint64, const FichaSocio& s) {
            n += s.Nome.size();
            return true;
        });
        benchmark::DoNotOptimize(n);
    }
}

// What the user waits for from "Consultar" to the preview: the query, the grid, the print.
static void BM_Soc313_QueryGridPrint(benchmark::State& state)
{
    folder();
    const ConsultaSocios::Valores todas{{QStringLiteral("Option3"), QStringLiteral("True")},
                                        {QStringLiteral("Assinala"), QStringLiteral("SIM")}};
    qint64 linhas = 0, paginas = 0;
    for (auto _ : state) {
        ConsultaSocios::Resultado r = ConsultaSocios::Consultar(admissao(), todas);
        GridModel grelha;
        grelha.setCols(12);
        grelha.setRows(1);
        const int n = r.linhas.rows();
        grelha.replaceRowsFrom(1, std::move(r.linhas));
        for (int i = 0; i < n; ++i)
            if (r.marcadas[size_t(i)])
                for (const int c : admissao().colunasMarcadas)
                    grelha.setForeColour(i + 1, c, 255);
        r = {};
        const GridRules::CellText texto = [&](int l, int c) { return grelha.text(l, c); };
        const QString spool = QDir::current().filePath(QStringLiteral("CRVbench.tmp"));
        QFile::remove(spool);
        paginas = ImpressaoListagem::Compor(admissao().folha(todas, texto), grelha.rows() - 1, texto, spool);
        ImpreCxTxt::closeSpool();
        linhas = grelha.rows() - 1;
        QFile::remove(spool);
    }
    state.counters["rows"] = double(linhas);
    state.counters["pages"] = double(paginas);
    state.counters["peak_MB"] = BenchSupport::peakMemoryMB();
}

// The baseline: the file read in bulk, then what follows the query done with
// its results made beforehand: the rows handed to the grid, the marks, the print's boxes.
static void BM_Soc313_MesmoTrabalho(benchmark::State& state)
{
    folder();
    const ListagemFeita feita;
    feita.compor();
    const BenchSupport::SameSpool mesmas(feita.spool);
    const ConsultaSocios::Resultado& r = feita.r;
    const int n = r.linhas.rows();
    for (auto _ : state) {
        state.PauseTiming();
        PackedRows copia = BenchSupport::copyOf(r.linhas);
        state.ResumeTiming();
        benchmark::DoNotOptimize(BenchSupport::bulkRead(Paths::resolve(FichaSocio::fileName)));
        GridModel grelha;
        grelha.setCols(12);
        grelha.setRows(1);
        grelha.replaceRowsFrom(1, std::move(copia));
        for (int i = 0; i < n; ++i)
            if (r.marcadas[size_t(i)])
                for (const int c : admissao().colunasMarcadas)
                    grelha.setForeColour(i + 1, c, 255);
        mesmas.write();
    }
}

// The parts of it: the query alone, and the print of a grid already filled.
static void BM_Soc313_Query(benchmark::State& state)
{
    folder();
    const ConsultaSocios::Valores todas{{QStringLiteral("Option3"), QStringLiteral("True")}};
    for (auto _ : state)
        benchmark::DoNotOptimize(ConsultaSocios::Consultar(admissao(), todas).linhas.rows());
}

static void BM_Soc313_Print(benchmark::State& state)
{
    folder();
    const ListagemFeita feita;
    for (auto _ : state)
        benchmark::DoNotOptimize(feita.compor());
}

static void BM_Soc312_Query(benchmark::State& state)
{
    folder();
    const ConsultaSocios::Valores v = abertura312();
    qint64 linhas = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(linhas = ConsultaSocios::Consultar(alfabetica(), v).linhas.rows());
    state.counters["rows"] = double(linhas);
}

// The baseline: the same query (its filters included) with the names in the
// order they had before the text order: by the codes of their characters,
// capitals read as small letters first, then as written; then the same marks
// of repeated names.
static void BM_Soc312_OrdemDosCodigos(benchmark::State& state)
{
    folder();
    ConsultaSocios::Listagem porCodigos = alfabetica();
    porCodigos.depois = [](ConsultaSocios::Resultado& r) {
        const int n = r.linhas.rows();
        std::vector<std::pair<QString, QString>> chaves(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            QString nome = r.linhas.text(i, 1);
            chaves[size_t(i)] = {nome.toCaseFolded(), nome};
        }
        std::vector<int> ordem(static_cast<size_t>(n));
        std::iota(ordem.begin(), ordem.end(), 0);
        std::stable_sort(ordem.begin(), ordem.end(),
                         [&](int a, int b) { return chaves[size_t(a)] < chaves[size_t(b)]; });
        r.linhas.reorder(0, ordem);
        QString anterior;
        for (int i = 0; i < n; ++i) {
            QString nome = r.linhas.text(i, 1);
            r.marcadas[size_t(i)] = nome == anterior;
            anterior = std::move(nome);
        }
    };
    const ConsultaSocios::Valores v = abertura312();
    qint64 linhas = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(linhas = ConsultaSocios::Consultar(porCodigos, v).linhas.rows());
    state.counters["rows"] = double(linhas);
}

BENCHMARK(BM_Soc312_Query)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Soc312_OrdemDosCodigos)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Soc313_Query)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Soc313_Print)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Membros_BulkRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Membros_PlainScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Soc313_QueryGridPrint)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Soc313_MesmoTrabalho)->Unit(benchmark::kMillisecond)->Iterations(3);

// The targets: at most 3x the same work done the plainest way; the listing by
// name at most 1.5x its query with the names in the order of their codes.
int main(int argc, char** argv)
{
    return BenchSupport::run(argc, argv,
                             {{"BM_Membros_PlainScan", "BM_Membros_BulkRead", 0},
                              {"BM_Soc313_QueryGridPrint/iterations:3", "BM_Soc313_MesmoTrabalho/iterations:3", 3},
                              {"BM_Soc313_QueryGridPrint/iterations:3", "BM_Membros_BulkRead", 0},
                              {"BM_Soc312_Query/iterations:3", "BM_Soc312_OrdemDosCodigos/iterations:3", 1.5}});
}
