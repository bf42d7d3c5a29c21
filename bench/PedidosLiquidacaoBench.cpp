// The pending documents of all members and the batch payment requests on a
// generated association (100,000 members, ten years of movements up to a
// fixed last day, the clock pinned to it), with the bounds their windows open
// with; against the baseline measured in the same run: a bulk read of the
// files each reads (the ledger, the member file, the accounts and the
// collectors' members; the selection also the second member file), the
// query's also making the same rows from ready texts and sorting them the
// same way. Targets:
// the pending-documents query with its subtotals checked against the accounts
// at most 3× its bulk read; the batch selection with 1,000 letters composed at
// most 5× its bulk read. The decoding scans of the ledger and of the member
// file are shown beside them.
#include "bench/BenchSupport.h"
#include "bench/DemoFolder.h"
#include "collection/model/DefinicoesPedidoLiq.h"
#include "collection/model/DocumentosPorLiquidar.h"
#include "collection/model/LetterComposer.h"
#include "collection/model/PedidosLote.h"
#include "collection/model/PendentesTodos.h"
#include "collection/model/TabelaLinhas.h"
#include "core/dates/ValorDatas.h"
#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFile.h"
#include "core/print/ImpreCxTxt.h"
#include "core/print/LoteCxTxt.h"
#include "core/records/Cobrador.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {

const QDate UltimoDia(2026, 12, 14);
constexpr int Cartas = 1000;

struct Folder {
    BenchSupport::DemoFolder demo{100000, 10, UltimoDia};
    Folder() { Clock::pin(QDateTime(UltimoDia, QTime(18, 0))); }
};

Folder& folder()
{
    static Folder f;
    return f;
}

// The bounds soc332 opens with: ten years back to the end of this year, every
// member, description, category and collector.
PendentesTodos::Filtro filtro()
{
    PendentesTodos::Filtro f;
    f.dia1 = Regional::dayNumber(QDate(UltimoDia.year() - 10, 1, 1));
    f.dia2 = Regional::dayNumber(QDate(UltimoDia.year(), 12, 31));
    f.socio1 = 1;
    f.socio2 = 1e9;
    return f;
}

}  // namespace

// The query's four files read in bulk and nothing else, shown.
static void BM_Baseline_BulkReadOnlyQuery(benchmark::State& state)
{
    folder();
    for (auto _ : state)
        for (const QString& f :
             {MovimentoConta::fileName, FichaSocio::fileName, ContaCorrente::fileName, CobradorSocio::fileName})
            benchmark::DoNotOptimize(BenchSupport::bulkRead(f));
}
BENCHMARK(BM_Baseline_BulkReadOnlyQuery)->Unit(benchmark::kMillisecond);

// What the pending-documents query cannot do without: the four files read in
// bulk, the same rows made from ready texts (each text a fresh copy, as a row
// composed from a record's fields is) in the ledger's order, and the same sort.
static void BM_Baseline_BulkReadQuery(benchmark::State& state)
{
    folder();
    std::vector<QStringList> prontas = PendentesTodos::Consultar(PendentesTodos::Variante::Documentos, filtro()).linhas;
    // Back to the order the ledger gave them (their register numbers).
    std::stable_sort(prontas.begin(), prontas.end(), [](const QStringList& a, const QStringList& b) {
        return a[PendentesTodos::ColReg].toDouble() < b[PendentesTodos::ColReg].toDouble();
    });
    for (auto _ : state) {
        for (const QString& f :
             {MovimentoConta::fileName, FichaSocio::fileName, ContaCorrente::fileName, CobradorSocio::fileName})
            benchmark::DoNotOptimize(BenchSupport::bulkRead(f));
        std::vector<QStringList> linhas;
        linhas.reserve(prontas.size());
        for (const QStringList& p : prontas) {
            QStringList l;
            l.reserve(p.size());
            for (const QString& t : p)
                l << QString(t.constData(), t.size());
            linhas.push_back(std::move(l));
        }
        TabelaLinhas::Ordenar(linhas, PendentesTodos::ColNumeroChave, PendentesTodos::ColDia);
        benchmark::DoNotOptimize(linhas.data());
    }
}
BENCHMARK(BM_Baseline_BulkReadQuery)->Unit(benchmark::kMillisecond);

static void BM_Baseline_BulkReadSelection(benchmark::State& state)
{
    folder();
    for (auto _ : state)
        for (const QString& f : {MovimentoConta::fileName, FichaSocio::fileName, FichaSocio2::fileName,
                                 ContaCorrente::fileName, CobradorSocio::fileName})
            benchmark::DoNotOptimize(BenchSupport::bulkRead(f));
}
BENCHMARK(BM_Baseline_BulkReadSelection)->Unit(benchmark::kMillisecond);

static void BM_Baseline_ScanLedger(benchmark::State& state)
{
    folder();
    for (auto _ : state) {
        double soma = 0;
        const RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
        razao.scanRecords<MovimentoConta>([&](qint64, const MovimentoConta& m) {
            soma += m.Debito - m.Credito;
            return true;
        });
        benchmark::DoNotOptimize(soma);
        state.counters["movements"] = double(razao.recordCount());
    }
}
BENCHMARK(BM_Baseline_ScanLedger)->Unit(benchmark::kMillisecond);

static void BM_Baseline_ScanMembers(benchmark::State& state)
{
    folder();
    for (auto _ : state) {
        qint64 activos = 0;
        const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
        socios.scanRecords<FichaSocio>([&](qint64, const FichaSocio& s) {
            activos += s.activo();
            return true;
        });
        benchmark::DoNotOptimize(activos);
        state.counters["members"] = double(activos);
    }
}
BENCHMARK(BM_Baseline_ScanMembers)->Unit(benchmark::kMillisecond);

static void BM_Soc332_ConsultaComSomarGrid(benchmark::State& state)
{
    folder();
    for (auto _ : state) {
        PendentesTodos::Resultado r = PendentesTodos::Consultar(PendentesTodos::Variante::Documentos, filtro());
        const Saldos contas = Saldos::DasContas();
        const std::vector<int> rosa =
            PendentesTodos::SomarGrid(PendentesTodos::Variante::Documentos, r.linhas, &contas);
        const PendentesTodos::Bandas b = PendentesTodos::Faixas(r.linhas);
        state.counters["rows"] = double(r.linhas.size());
        state.counters["members"] = b.socios;
        state.counters["pink"] = double(rosa.size());
    }
}
BENCHMARK(BM_Soc332_ConsultaComSomarGrid)->Unit(benchmark::kMillisecond);

static void BM_Soc5903b_SeleccaoCom1000Cartas(benchmark::State& state)
{
    folder();
    const DefinicoesPedidoLiq d = DefinicoesPedidoLiq::Padrao();
    const CoresListagem cores = CoresListagem::Ler();
    int paginas = 0;
    for (auto _ : state) {
        QElapsedTimer fase;
        fase.start();
        PedidosLote::Filtro f;
        f.socio2 = 1e9;
        const std::vector<QStringList> linhas = PedidosLote::Seleccionar(f);
        state.counters["selection_ms"] = double(fase.restart());
        const std::vector<QString> descricoes = DocumentosPorLiquidar::Descricoes();
        const double limite = ValorDatas::ValorData(Regional::formatDate(UltimoDia));
        const QString spool = GerirFicheiros::FicheiroTemporario();
        LetterComposer::Opcoes o;
        o.janela = LetterComposer::Janela::Lote;
        o.localCobranca = o.multibanco = true;
        o.hoje = UltimoDia;
        const RecordFile cobradores(Cobrador::fileName, Cobrador::length);
        qint16 pagina = 0;
        int cartas = 0;
        // The first 1,000 listed members, as a selection narrowed to them would list them.
        std::vector<double> codigos;
        for (size_t i = 0; i < linhas.size() && codigos.size() < size_t(Cartas); ++i)
            codigos.push_back(linhas[i][PedidosLote::ColCodInt].toDouble());
        const auto todos = PedidosLote::DocumentosDe(codigos, limite, descricoes);
        state.counters["documents_ms"] = double(fase.restart());
        for (size_t i = 0; i < codigos.size(); ++i) {
            const QStringList& l = linhas[i];
            const auto achados = todos.find(qint64(codigos[i]));
            if (achados == todos.end())
                continue;
            const PedidosLote::Documentos& docs = achados->second;
            std::vector<QStringList> seis;
            for (const QStringList& doc : docs.linhas)
                seis.push_back(doc.mid(0, PedidosLote::DocDia));
            const LetterComposer::Socio socio{l[PedidosLote::ColNumero], l[PedidosLote::ColNome],
                                              l[PedidosLote::ColMorada], l[PedidosLote::ColLocalidade],
                                              l[PedidosLote::ColCobrador].toDouble()};
            const Cobrador c = socio.cobrador > 0 ? cobradores.read<Cobrador>(qint64(socio.cobrador)) : Cobrador{};
            ImpreCxTxt::Lote lote;
            pagina = LetterComposer::Compor(spool, qint16(pagina + 1), d, socio, seis, o, cores, c);
            lote.concluir();
            ++cartas;
        }
        ImpreCxTxt::closeSpool();
        state.counters["letters_ms"] = double(fase.restart());
        state.PauseTiming();
        QFile::remove(spool);
        state.ResumeTiming();
        paginas = pagina;
        state.counters["selected"] = double(linhas.size());
        state.counters["letters"] = cartas;
    }
    state.counters["pages"] = paginas;
}
BENCHMARK(BM_Soc5903b_SeleccaoCom1000Cartas)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return BenchSupport::run(argc, argv,
                             {{"BM_Soc332_ConsultaComSomarGrid", "BM_Baseline_BulkReadQuery", 3},
                              {"BM_Soc5903b_SeleccaoCom1000Cartas", "BM_Baseline_BulkReadSelection", 5},
                              {"BM_Soc332_ConsultaComSomarGrid", "BM_Baseline_BulkReadOnlyQuery", 0},
                              {"BM_Soc332_ConsultaComSomarGrid", "BM_Baseline_ScanLedger", 0},
                              {"BM_Soc5903b_SeleccaoCom1000Cartas", "BM_Baseline_ScanMembers", 0}});
}
