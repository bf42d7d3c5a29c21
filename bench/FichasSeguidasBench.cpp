// Twenty member sheets in a row, as a treasurer goes member by member (Down in
// «Nº de Sócio»), on a generated association of 100,000 members and ten years,
// after the first sheet of the session, the ledger unchanged: the time and the
// bytes read of twenty sheets, against reading the same members' own records
// (the member's record in each file the sheet shows, his account totals
// among them) in the same run. Target: at most 2x each. One whole read of the
// ledger, what each sheet cost when it read the ledger to know whether the
// balance could be stated, is shown beside them.
//
// Then the same twenty sheets right after one change to the ledger (a quota
// posted: a movement appended, the member's totals and the counter
// rewritten): the first sheet reads what changed, once; the twenty together,
// against the same members' own records. Target: at most 2x each.
#include "bench/BenchSupport.h"
#include "bench/DemoFolder.h"
#include "core/records/CategoriaSocio.h"
#include "core/records/Cobrador.h"
#include "core/records/FichaBancaria.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "core/records/ObservacoesSocio.h"
#include "core/records/Saldos.h"
#include "members/model/VisualizarFicha.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QThread>
#include <cstdio>

namespace {

const QDate UltimoDia(2026, 12, 14);
constexpr int Fichas = 20;
const std::string BytesFichas = "bytes of 20 sheets (KB)";
const std::string BytesProprios = "bytes of 20 members' own records (KB)";
const std::string BytesAposMudanca = "bytes of 20 sheets after a change (KB)";

struct Folder {
    BenchSupport::DemoFolder demo{100000, 10, UltimoDia};
    qint64 razao = 0;
    Folder()
    {
        // A session opens a folder last written a while before: not within
        // the moment in which a change may leave the ledger's time as it was.
        while (QFileInfo(MovimentoConta::fileName).lastModified().secsTo(QDateTime::currentDateTime()) < 5)
            QThread::sleep(1);
        razao = QFileInfo(MovimentoConta::fileName).size();
        // A folder the program wrote: no member's balance is unknown.
        const qsizetype contas = Saldos::DasContas().desconhecidos().size();
        const qsizetype diario = Saldos::DoDiario(UltimoDia).desconhecidos().size();
        std::fprintf(stderr, "unknown balances: %lld by the totals, %lld by the ledger\n", qint64(contas),
                     qint64(diario));
        if (contas || diario)
            std::abort();
        // The first sheet of the session.
        (void)VisualizarFicha::LerFicha(1);
        std::fprintf(stderr, "ledger: %lld bytes\n", razao);
    }
};

Folder& folder()
{
    static Folder f;
    return f;
}

// The first of twenty members in a row, moving on each time.
double seguinte(double& primeiro)
{
    const double c = primeiro;
    primeiro = primeiro + Fichas > 99000 ? 1000 : primeiro + Fichas;
    return c;
}

// The member's own record in each file the sheet shows, read by record number
// as the sheet reads them.
qint64 proprios(double codInt)
{
    const qint64 n = qint64(codInt);
    const FichaSocio s = RecordFile(FichaSocio::fileName, FichaSocio::length).read<FichaSocio>(n);
    qint64 lido = s.Nome.size();
    lido += RecordFile(FichaSocio2::fileName, FichaSocio2::length).read<FichaSocio2>(n).Email.size();
    if (s.Categoria >= 1 && s.Categoria <= CategoriaSocio::Maximo)
        lido += qint64(RecordFile(CategoriaSocio::fileName, CategoriaSocio::length)
                           .readFields<&CategoriaSocio::QuotaAnual>(s.Categoria)
                           .QuotaAnual);
    lido += RecordFile(ObservacoesSocio::fileName, ObservacoesSocio::length).read<ObservacoesSocio>(n).Cargos.size();
    lido += RecordFile(FotoSocio::fileName, FotoSocio::length).read<FotoSocio>(n).CaminhoFoto.size();
    lido += RecordFile(SubFichaSocio::fileName, SubFichaSocio::length).read<SubFichaSocio>(n).Campo[0].size();
    const double cobrador =
        RecordFile(CobradorSocio::fileName, CobradorSocio::length).read<CobradorSocio>(n).CodCobrador;
    if (cobrador >= 1)
        lido += RecordFile(Cobrador::fileName, Cobrador::length).read<Cobrador>(qint64(cobrador)).Nome.size();
    lido += RecordFile(FichaBancaria::fileName, FichaBancaria::length).read<FichaBancaria>(n).NumConta.size();
    lido += qint64(RecordFile(ContaCorrente::fileName, ContaCorrente::length).read<ContaCorrente>(n).UltReg);
    return lido;
}

// A quota of 1,00 posted to member `codInt` as a posting writes it: the
// movement appended to the ledger, the counter and his totals.
void lancarQuota(double codInt)
{
    RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
    const qint32 n = razao.ProximoRegisto();
    MovimentoConta m = razao.read<MovimentoConta>(n - 1);
    m.NumReg = n;
    m.CodInt = codInt;
    m.Debito = 1;
    m.Credito = 0;
    m.Pago = 0;
    m.Estado = MovimentoConta::EstadoValido;
    RecordFile contas(ContaCorrente::fileName, ContaCorrente::length);
    ContaCorrente c = contas.read<ContaCorrente>(qint64(codInt));
    c.TotalDebitos += 1;
    c.UltReg = n;
    RecordFile contador(ContadorRegistos::ficheiroMovimentos, ContadorRegistos::length);
    if (!razao.write(n, m) || !contas.write(qint64(codInt), c) || !contador.write(1, ContadorRegistos{double(n)}))
        std::abort();
}

}  // namespace

static void BM_VinteFichas(benchmark::State& state)
{
    folder();
    double primeiro = 1000;
    for (auto _ : state) {
        const double c = seguinte(primeiro);
        const qint64 antes = BenchSupport::bytesRead();
        for (int i = 0; i < Fichas; ++i) {
            const std::optional<VisualizarFicha::Ficha> f = VisualizarFicha::LerFicha(c + i);
            benchmark::DoNotOptimize(f->Saldo);
        }
        BenchSupport::sample(BytesFichas, double(BenchSupport::bytesRead() - antes) / 1024);
    }
}
BENCHMARK(BM_VinteFichas)->Unit(benchmark::kMillisecond);

static void BM_VinteFichas_RegistosProprios(benchmark::State& state)
{
    folder();
    double primeiro = 1000;
    for (auto _ : state) {
        const double c = seguinte(primeiro);
        const qint64 antes = BenchSupport::bytesRead();
        qint64 lido = 0;
        for (int i = 0; i < Fichas; ++i)
            lido += proprios(c + i);
        benchmark::DoNotOptimize(lido);
        BenchSupport::sample(BytesProprios, double(BenchSupport::bytesRead() - antes) / 1024);
    }
}
BENCHMARK(BM_VinteFichas_RegistosProprios)->Unit(benchmark::kMillisecond);

static void BM_VinteFichasAposMudanca(benchmark::State& state)
{
    folder();
    double primeiro = 1000;
    for (auto _ : state) {
        const double c = seguinte(primeiro);
        state.PauseTiming();
        lancarQuota(c);
        state.ResumeTiming();
        const qint64 antes = BenchSupport::bytesRead();
        for (int i = 0; i < Fichas; ++i) {
            const std::optional<VisualizarFicha::Ficha> f = VisualizarFicha::LerFicha(c + i);
            benchmark::DoNotOptimize(f->Saldo);
        }
        BenchSupport::sample(BytesAposMudanca, double(BenchSupport::bytesRead() - antes) / 1024);
    }
}
BENCHMARK(BM_VinteFichasAposMudanca)->Unit(benchmark::kMillisecond);

static void BM_UmaLeituraDoDiario(benchmark::State& state)
{
    folder();
    for (auto _ : state)
        benchmark::DoNotOptimize(BenchSupport::bulkRead(MovimentoConta::fileName));
}
BENCHMARK(BM_UmaLeituraDoDiario)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return BenchSupport::run(argc, argv,
                             {{"BM_VinteFichas", "BM_VinteFichas_RegistosProprios", 2.0},
                              {BytesFichas, BytesProprios, 2.0},
                              {"BM_VinteFichasAposMudanca", "BM_VinteFichas_RegistosProprios", 2.0},
                              {BytesAposMudanca, BytesProprios, 2.0},
                              {"BM_VinteFichas", "BM_UmaLeituraDoDiario", 0}});
}
