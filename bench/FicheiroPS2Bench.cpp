// Writing a PS2 file of 30,000 debits (built from the list's rows, checked, and
// saved whole beside the target) against a plain write of the same bytes into
// the same folder, made durable as the save makes it (one fsync). Target: at
// most 2x that write; the write without the sync is shown beside it.
#include "bank/model/FicheiroPS2.h"
#include "bank/model/LinhaDebito.h"
#include "bench/BenchSupport.h"
#include "platform/fs/SaveWholeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {
constexpr int kDebits = 30000;

struct Fixture {
    QTemporaryDir dir;
    FicheiroPS2::DadosOperacao dados{
        QStringLiteral("61-Quota"),    QStringLiteral("0035"),    QStringLiteral("0234"),
        QStringLiteral("00123456789"), QStringLiteral("88"),      QStringLiteral("EUR"),
        QStringLiteral("01-04-2026"),  QStringLiteral("ABR2026"), QStringLiteral("012345")};
    std::vector<LinhaDebito> linhas;
    QByteArray bytes;
    Fixture()
    {
        linhas.reserve(kDebits);
        for (int i = 1; i <= kDebits; ++i) {
            LinhaDebito l;
            l.CodInt = i;
            l.NumSocio = QString::number(i);
            l.NIB = QStringLiteral("003502340012345678988");
            l.Valor = 1000 + i % 5000;
            l.RefEmpresa = DebitosDirectos::RefEmpresa(QStringLiteral("12345"), i);
            l.RefTransferencia = DebitosDirectos::RefTransferencia(dados.RefOperacao, l.NumSocio);
            linhas.push_back(l);
        }
        bytes = FicheiroPS2::Construir(dados, linhas).bytes;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}
}  // namespace

static void BM_ExportarPS2(benchmark::State& state)
{
    Fixture& fx = fixture();
    const QString path = fx.dir.filePath(QStringLiteral("Soc_deb.ps2"));
    for (auto _ : state)
        if (!FicheiroPS2::Exportar(path, fx.dados, fx.linhas).isEmpty())
            state.SkipWithError("export failed");
    state.SetBytesProcessed(state.iterations() * fx.bytes.size());
}

static void BM_ConstruirOnly(benchmark::State& state)
{
    Fixture& fx = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(FicheiroPS2::Construir(fx.dados, fx.linhas));
}
BENCHMARK(BM_ConstruirOnly)->Unit(benchmark::kMillisecond);

static void BM_SaveOnly(benchmark::State& state)
{
    Fixture& fx = fixture();
    const QString path = fx.dir.filePath(QStringLiteral("save.ps2"));
    for (auto _ : state)
        benchmark::DoNotOptimize(saveWholeFile(path, fx.bytes));
}
BENCHMARK(BM_SaveOnly)->Unit(benchmark::kMillisecond);

static void BM_PlainWriteOfTheSameBytes(benchmark::State& state)
{
    Fixture& fx = fixture();
    const QString path = fx.dir.filePath(QStringLiteral("plain.ps2"));
    for (auto _ : state) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(fx.bytes) != fx.bytes.size())
            state.SkipWithError("write failed");
        f.close();
    }
    BenchSupport::writeOut(path);
    state.SetBytesProcessed(state.iterations() * fx.bytes.size());
}

// The same plain write made durable as the export's save makes it (fsync before
// the file counts as written): what the save costs beyond the bytes themselves.
static void BM_PlainWriteAndSyncOfTheSameBytes(benchmark::State& state)
{
    Fixture& fx = fixture();
    const QString path = fx.dir.filePath(QStringLiteral("synced.ps2"));
    for (auto _ : state) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(fx.bytes) != fx.bytes.size() || !f.flush()
            || ::fsync(f.handle()) != 0)
            state.SkipWithError("write failed");
        f.close();
    }
    state.SetBytesProcessed(state.iterations() * fx.bytes.size());
}

BENCHMARK(BM_ExportarPS2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWriteOfTheSameBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWriteAndSyncOfTheSameBytes)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return BenchSupport::run(argc, argv,
                             {{"BM_ExportarPS2", "BM_PlainWriteAndSyncOfTheSameBytes", 2},
                              {"BM_ExportarPS2", "BM_PlainWriteOfTheSameBytes", 0}});
}
