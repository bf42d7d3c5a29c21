// The account statement of the member whose movements span the most of the
// ledger, on a generated association (100,000 members, ten years), over the
// window's opening range of ten years; against its baseline in the same run:
// one block scan of the same record range of the ledger. Target: at most 3x.
#include "accounts/model/ExtractoConta.h"
#include "bench/BenchSupport.h"
#include "bench/DemoFolder.h"
#include "core/records/LedgerRecords.h"
#include "platform/time/Clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

const QDate UltimoDia(2026, 12, 14);

struct Folder {
    BenchSupport::DemoFolder demo{100000, 10, UltimoDia};
    double codInt = 0;
    ContaCorrente conta;
    Folder()
    {
        Clock::pin(QDateTime(UltimoDia, QTime(18, 0)));
        RecordFile(ContaCorrente::fileName, ContaCorrente::length)
            .scanRecords<ContaCorrente>([&](qint64 n, const ContaCorrente& c) {
                if (c.UltReg - c.PrimReg > conta.UltReg - conta.PrimReg) {
                    conta = c;
                    codInt = double(n);
                }
                return true;
            });
        std::fprintf(stderr, "member %.0f: records %.0f to %.0f\n", codInt, conta.PrimReg, conta.UltReg);
    }
};

Folder& folder()
{
    static Folder f;
    return f;
}

}  // namespace

static void BM_Extracto(benchmark::State& state)
{
    const Folder& f = folder();
    const int ano = UltimoDia.year();
    for (auto _ : state) {
        const ExtractoConta::Extracto e = ExtractoConta::Construir(f.codInt, QStringLiteral("01-01-%1").arg(ano - 10),
                                                                   QStringLiteral("31-12-%1").arg(ano));
        state.counters["rows"] = double(e.linhas.size());
        benchmark::DoNotOptimize(e.Saldos);
    }
}
BENCHMARK(BM_Extracto)->Unit(benchmark::kMillisecond);

static void BM_Extracto_Baseline(benchmark::State& state)
{
    const Folder& f = folder();
    for (auto _ : state) {
        const RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
        qint64 registos = 0;
        razao.scanRange(qint64(f.conta.PrimReg), qint64(f.conta.UltReg), [&](qint64, QByteArrayView bytes) {
            registos += bytes.front() != 0;
            return true;
        });
        benchmark::DoNotOptimize(registos);
        state.counters["records"] = double(f.conta.UltReg - f.conta.PrimReg + 1);
    }
}
BENCHMARK(BM_Extracto_Baseline)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return BenchSupport::run(argc, argv, {{"BM_Extracto", "BM_Extracto_Baseline", 3.0}});
}
