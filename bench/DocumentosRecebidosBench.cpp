// The documents-received query on a generated association (100,000 members,
// five years of movements up to a fixed last day, the clock pinned to it) with
// the bounds the window opens with, filling the report grid the way the window
// does; against its baseline in the same run: a bulk read of the files the
// query reads (the ledger, the member file and the collector assignments
// whole; of the settlement lines, the span the listed payments' lines lie in)
// plus the same rows, made beforehand, handed to the grid the same way. Target:
// at most twice the baseline. And the documents listing of one month of that
// report composed into a spool.
#include "accounts/model/DocumentosRecebidos.h"
#include "accounts/model/ImpressaoRecebimentos.h"
#include "accounts/windows/EnchimentoGrelha.h"
#include "bench/BenchSupport.h"
#include "bench/DemoFolder.h"
#include "core/dates/ValorDatas.h"
#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFile.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/FichaSocio.h"
#include "core/records/FicheiroCobradores.h"
#include "core/records/LedgerRecords.h"
#include "core/records/Ultimosocio.h"
#include "platform/time/Clock.h"
#include "platform/widgets/grid/MSFlexGrid.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

using namespace DocumentosRecebidos;

const QDate UltimoDia(2026, 12, 14);

struct Folder {
    BenchSupport::DemoFolder demo{100000, 5, UltimoDia};
    Pedido inicial;
    Folder()
    {
        Clock::pin(QDateTime(UltimoDia, QTime(18, 0)));
        // What the window's load puts in the query panel: every list from its first entry to its last.
        inicial = PedidoInicial(Clock::today(), Ultimosocio::UltimoSocio());
        const QStringList categorias = EntradasCategorias(), cobradores = FicheiroCobradores::Entradas();
        const auto descricoes = Descricoes();
        const QStringList modos = EntradasDescricoes(descricoes, 31, 40);
        const QStringList documentos = EntradasDescricoes(descricoes, 1, 30);
        inicial.categoria1 = categorias.value(0);
        inicial.categoria2 = categorias.value(categorias.size() - 1);
        inicial.cobrador1 = cobradores.first();
        inicial.cobrador2 = cobradores.last();
        inicial.modo1 = modos.first();
        inicial.modo2 = modos.last();
        inicial.descricao1 = documentos.first();
        inicial.descricao2 = documentos.last();
    }
};

Folder& folder()
{
    static Folder f;
    return f;
}

// The window's way: the rows of each payment as texts, handed to the grid in
// batches each time progress is drawn.
Totais consultar(const Pedido& p, MSFlexGrid& grid)
{
    grid.setCols(Colunas);
    grid.setRows(1);
    EnchimentoGrelha enchimento(grid);
    TextosLinhas textos;
    const Totais t = Consultar(
        LimitesDe(p),
        [&](std::vector<Linha>& linhas) {
            for (Linha& l : linhas)
                enchimento.acrescentar(textos(std::move(l)));
        },
        [&](qint64, qint64) {
            enchimento.despejar();
            QCoreApplication::processEvents();
            return true;
        });
    enchimento.terminar();
    return t;
}

}  // namespace

static void BM_DocumentosRecebidos_Consulta(benchmark::State& state)
{
    const Pedido p = folder().inicial;
    for (auto _ : state) {
        MSFlexGrid grid;
        const Totais t = consultar(p, grid);
        state.counters["payments"] = double(t.cobrancas);
        state.counters["rows"] = grid.Rows() - 1;
    }
}
BENCHMARK(BM_DocumentosRecebidos_Consulta)->Unit(benchmark::kMillisecond);

// Bytes first..end of a file read in blocks of 4 MB, one read call each.
static qint64 bulkReadRange(const QString& path, qint64 first, qint64 end)
{
    static QByteArray buffer(4 << 20, Qt::Uninitialized);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !f.seek(first))
        return -1;
    qint64 total = 0;
    for (qint64 got; first + total < end &&
                     (got = f.read(buffer.data(), std::min<qint64>(buffer.size(), end - first - total))) > 0;) {
        total += got;
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    return total;
}

// The settlement lines the query reads: from the first line of the first
// payment it lists to the end of the file (its lines follow the payments').
static qint64 primeiroByteDasLinhas(const Pedido& p)
{
    const Limites l = LimitesDe(p);
    double primeira = 0;
    RecordFile(MovimentoConta::fileName, MovimentoConta::length)
        .scanFields<&MovimentoConta::Data, &MovimentoConta::CodDescricao, &MovimentoConta::PrimLinhaLiq,
                    &MovimentoConta::Estado>([&](qint64, const MovimentoConta& m) {
            const double dia = ValorDatas::ValorData(m.Data);
            if (m.Estado == MovimentoConta::EstadoValido && m.CodDescricao >= 31 && dia >= l.d1 && dia <= l.d2 &&
                m.PrimLinhaLiq > 0 && (primeira == 0 || m.PrimLinhaLiq < primeira))
                primeira = m.PrimLinhaLiq;
            return true;
        });
    return primeira > 0 ? (qint64(primeira) - 1) * LinhaLiquidacao::length : 0;
}

static void BM_DocumentosRecebidos_Baseline(benchmark::State& state)
{
    // The same number of rows, as texts made before the clock runs.
    std::vector<QStringList> prontas;
    {
        MSFlexGrid grid;
        consultar(folder().inicial, grid);
        prontas.reserve(size_t(grid.Rows()));
        for (int r = 1; r < grid.Rows(); ++r) {
            QStringList l;
            for (int c = 0; c < Colunas; ++c)
                l << grid.TextMatrix(r, c);
            prontas.push_back(l);
        }
    }
    const qint64 desde = primeiroByteDasLinhas(folder().inicial);
    state.counters["lines_MB"] = double(QFileInfo(LinhaLiquidacao::fileName).size() - desde) / (1 << 20);
    for (auto _ : state) {
        for (const QString& f : {MovimentoConta::fileName, FichaSocio::fileName, CobradorSocio::fileName})
            benchmark::DoNotOptimize(BenchSupport::bulkRead(f));
        benchmark::DoNotOptimize(
            bulkReadRange(LinhaLiquidacao::fileName, desde, QFileInfo(LinhaLiquidacao::fileName).size()));
        MSFlexGrid grid;
        grid.setCols(Colunas);
        grid.setRows(1);
        EnchimentoGrelha enchimento(grid);
        for (const QStringList& l : prontas)
            enchimento.acrescentar(l);
        enchimento.terminar();
        state.counters["rows"] = double(prontas.size());
    }
}
BENCHMARK(BM_DocumentosRecebidos_Baseline)->Unit(benchmark::kMillisecond);

static void BM_DocumentosRecebidos_ListagemDeUmMes(benchmark::State& state)
{
    Pedido p = folder().inicial;
    p.desde1 = QStringLiteral("01-11-2026");
    p.ate1 = QStringLiteral("30-11-2026");
    MSFlexGrid grid;
    consultar(p, grid);
    const ImpressaoRecebimentos::Grelha grelha{grid.Rows(), [&](int r, int c) { return grid.TextMatrix(r, c); }};
    const ImpressaoRecebimentos::Subtitulo s{p.desde1, p.ate1, p.modo1, p.modo2, p.desde2, p.ate2, p.descricao1,
                                             p.descricao2};
    qint16 paginas = 0;
    for (auto _ : state) {
        const QString spool = GerirFicheiros::FicheiroTemporario();
        paginas = ImpressaoRecebimentos::ComporDocumentos(grelha, s, CoresListagem{}, 28.5, spool);
        ImpreCxTxt::closeSpool();
        state.PauseTiming();
        QFile::remove(spool);
        state.ResumeTiming();
    }
    state.counters["rows"] = grid.Rows() - 1;
    state.counters["pages"] = paginas;
}
BENCHMARK(BM_DocumentosRecebidos_ListagemDeUmMes)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return BenchSupport::run(argc, argv,
                             {{"BM_DocumentosRecebidos_Consulta", "BM_DocumentosRecebidos_Baseline", 2},
                              {"BM_DocumentosRecebidos_ListagemDeUmMes", "BM_DocumentosRecebidos_Baseline", 0}});
}
