// The listings by age and by sex on a generated association of 100,000
// members: opening soc3192 (one pass, the age, sex and marital-status lists)
// and Soc314MFs (one pass, the counts, the statistics table and its chart), and
// soc3192's query put into the grid's model. Each against the sum of what it
// cannot do without, measured in the same run: a bulk read of the files it
// reads, plus filling the lists or grids with the same rows handed over the
// same way, made beforehand (the query's rows also sorted the same way).
// Target: at most 1.5 times that sum each.
#include "bench/BenchSupport.h"
#include "core/records/FichaSocio.h"
#include "listings/model/EstatisticaListagem.h"
#include "listings/model/Listagens.h"
#include "listings/model/ListagensCategorias.h"
#include "platform/grid/GridRules.h"
#include "platform/time/Clock.h"
#include "platform/widgets/grid/GridModel.h"
#include "tools/demodata/DemoGenerator.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QDate Hoje(2026, 12, 14);

struct Folder {
    QTemporaryDir dir;
    Folder()
    {
        QDir::setCurrent(dir.path());
        Clock::pin(QDateTime(Hoje, QTime(10, 0)));
        DemoData::Options o;
        o.members = 100000;
        o.years = 1;
        o.until = Hoje;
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

const ConsultaSocios::Listagem& idades() { return *Listagens::DaJanela(QStringLiteral("soc3192")); }

// What a user leaves in soc3192's query panel: every age, sex and status the lists hold.
const ConsultaSocios::Valores& todas()
{
    static const ConsultaSocios::Valores v = [] {
        const ListagensCategorias::Abertura a = ListagensCategorias::Abrir(QStringLiteral("soc3192"));
        return ConsultaSocios::Valores{{QStringLiteral("Socio1"), QStringLiteral("1")},
                                       {QStringLiteral("Socio2"), a.ultimoNumero},
                                       {QStringLiteral("Combo1"), QStringLiteral("0")},
                                       {QStringLiteral("Combo2"), QString::number(a.idadeMaxima)},
                                       {QStringLiteral("Combo3"), a.sexos.value(0)},
                                       {QStringLiteral("Combo4"), a.sexos.value(a.sexos.size() - 1)},
                                       {QStringLiteral("Combo5"), a.estados.value(0)},
                                       {QStringLiteral("Combo6"), a.estados.value(a.estados.size() - 1)}};
    }();
    return v;
}

// The grid as the window fills it: one row of texts per member.
qint64 encher(const std::vector<QStringList>& linhas, int colunas)
{
    GridModel grelha;
    grelha.setCols(colunas);
    grelha.setRows(int(linhas.size()) + 1);
    for (size_t i = 0; i < linhas.size(); ++i)
        grelha.setRowTexts(int(i) + 1, linhas[i]);
    return grelha.rows();
}

// The member file read in bulk: what its pass cannot do without.
qint64 varrer() { return BenchSupport::bulkRead(FichaSocio::fileName); }

}  // namespace

// One opening takes a few milliseconds, too short to time steadily on a busy
// machine: each repetition opens a window (and its baseline reads) this many times.
constexpr int AberturasPorVez = 10;

// soc3192 opening: the pass over the six fields it reads, then its three lists.
static void BM_Soc3192_Abrir(benchmark::State& state)
{
    folder();
    for (auto _ : state)
        for (int vez = 0; vez < AberturasPorVez; ++vez) {
            const ListagensCategorias::Abertura a = ListagensCategorias::Abrir(QStringLiteral("soc3192"));
            QStringList idadesLista;
            for (int i = 0; i <= a.idadeMaxima; ++i)
                idadesLista << QString::number(i);
            benchmark::DoNotOptimize(idadesLista.size() + a.sexos.size() + a.estados.size());
        }
}

static void BM_Soc3192_AbrirPartes(benchmark::State& state)
{
    folder();
    const ListagensCategorias::Abertura pronta = ListagensCategorias::Abrir(QStringLiteral("soc3192"));
    for (auto _ : state)
        for (int vez = 0; vez < AberturasPorVez; ++vez) {
            benchmark::DoNotOptimize(varrer());
            QStringList listas = pronta.sexos + pronta.estados;
            for (int i = 0; i <= pronta.idadeMaxima; ++i)
                listas << QString::number(i);
            benchmark::DoNotOptimize(listas.size());
        }
}

// Soc314MFs opening: the pass, the counts, the statistics grid and the chart picture.
static void BM_Soc314MFs_Abrir(benchmark::State& state)
{
    folder();
    for (auto _ : state)
        for (int vez = 0; vez < AberturasPorVez; ++vez) {
            const ListagensCategorias::Abertura a = ListagensCategorias::Abrir(QStringLiteral("Soc314MFs"));
            std::vector<QStringList> linhas;
            for (const EstatisticaListagem::Linha& l : a.estatistica)
                linhas.push_back({l.valor, QString::number(l.contagem)});
            benchmark::DoNotOptimize(encher(linhas, 2));
            benchmark::DoNotOptimize(EstatisticaListagem::Grafico(a.estatistica).sizeInBytes());
        }
}

static void BM_Soc314MFs_AbrirPartes(benchmark::State& state)
{
    folder();
    const ListagensCategorias::Abertura pronta = ListagensCategorias::Abrir(QStringLiteral("Soc314MFs"));
    std::vector<QStringList> linhas;
    for (const EstatisticaListagem::Linha& l : pronta.estatistica)
        linhas.push_back({l.valor, QString::number(l.contagem)});
    for (auto _ : state)
        for (int vez = 0; vez < AberturasPorVez; ++vez) {
            benchmark::DoNotOptimize(varrer());
            benchmark::DoNotOptimize(encher(linhas, 2));
        }
}

// soc3192's query: every member read, his age worked out, filtered, the photo
// paths joined, sorted by age and put into the grid.
static void BM_Soc3192_Consultar(benchmark::State& state)
{
    folder();
    qint64 linhas = 0;
    for (auto _ : state) {
        ConsultaSocios::Resultado r = ConsultaSocios::Consultar(idades(), todas());
        GridModel grelha;
        grelha.setCols(10);
        grelha.setRows(1);
        grelha.replaceRowsFrom(1, std::move(r.linhas));
        linhas = grelha.rows() - 1;
    }
    state.counters["rows"] = double(linhas);
}

static void BM_Soc3192_ConsultarPartes(benchmark::State& state)
{
    folder();
    // The same rows as the pass leaves them, before the sort, as UTF-8 texts
    // made beforehand; each run puts them into a store the way the query does
    // (a row of UTF-8 views at a time), sorts them the same way and hands the
    // store to the grid.
    ConsultaSocios::Listagem semOrdem = idades();
    semOrdem.depois = {};
    const ConsultaSocios::Resultado r = ConsultaSocios::Consultar(semOrdem, todas());
    const int colunas = r.linhas.cols();
    std::vector<QByteArray> textos;
    for (int row = 0; row < r.linhas.rows(); ++row)
        for (int col = 0; col < colunas; ++col)
            textos.push_back(r.linhas.cell(row, col).toByteArray());
    std::vector<QByteArrayView> vistas(static_cast<size_t>(colunas));
    for (auto _ : state) {
        benchmark::DoNotOptimize(varrer() + BenchSupport::bulkRead(FotoSocio::fileName));
        PackedRows linhas;
        linhas.setCols(colunas);
        for (size_t i = 0; i < textos.size(); i += size_t(colunas)) {
            std::copy_n(textos.begin() + qsizetype(i), colunas, vistas.begin());
            linhas.appendRowUtf8(vistas.data(), colunas);
        }
        linhas.reorder(0, GridRules::sortOrder(linhas, 0, linhas.rows() - 1, 0, 9, GridRules::SortGenericAscending));
        GridModel grelha;
        grelha.setCols(10);
        grelha.setRows(1);
        grelha.replaceRowsFrom(1, std::move(linhas));
        benchmark::DoNotOptimize(grelha.rows());
    }
}

BENCHMARK(BM_Soc3192_AbrirPartes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Soc3192_Abrir)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Soc314MFs_AbrirPartes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Soc314MFs_Abrir)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Soc3192_ConsultarPartes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Soc3192_Consultar)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);  // the chart draws its texts
    return BenchSupport::run(argc, argv,
                             {{"BM_Soc3192_Abrir", "BM_Soc3192_AbrirPartes", 1.5},
                              {"BM_Soc314MFs_Abrir", "BM_Soc314MFs_AbrirPartes", 1.5},
                              {"BM_Soc3192_Consultar", "BM_Soc3192_ConsultarPartes", 1.5}});
}
