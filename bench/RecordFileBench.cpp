// A whole-file scan through RecordFile against a plain sequential read of the
// same file: the scan must stay in the same league (it reads in large blocks).
#include "core/files/RecordFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
constexpr int kLength = 722;
constexpr int kRecords = 100000;

struct Fixture {
    QTemporaryDir dir;
    QString name;
    Fixture()
    {
        QDir::setCurrent(dir.path());
        name = QStringLiteral("socsave.dbf");
        QFile f(name);
        f.open(QIODevice::WriteOnly);
        QByteArray rec(kLength, ' ');
        for (int i = 1; i <= kRecords; ++i) {
            memcpy(rec.data(), &i, sizeof i);
            f.write(rec);
        }
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}
}  // namespace

static void BM_RecordFileScan(benchmark::State& state)
{
    Fixture& fx = fixture();
    for (auto _ : state) {
        RecordFile f(fx.name, kLength);
        qint64 sum = 0;
        f.scan([&](qint64, QByteArrayView rec) { sum += rec[0]; return true; });
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * qint64(kLength) * kRecords);
}

static void BM_PlainSequentialRead(benchmark::State& state)
{
    Fixture& fx = fixture();
    for (auto _ : state) {
        QFile f(fx.name);
        f.open(QIODevice::ReadOnly);
        QByteArray rec(kLength, '\0');
        qint64 sum = 0;
        while (f.read(rec.data(), kLength) == kLength)
            sum += rec[0];
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * qint64(kLength) * kRecords);
}

static void BM_RecordByRecordRead(benchmark::State& state)
{
    Fixture& fx = fixture();
    for (auto _ : state) {
        RecordFile f(fx.name, kLength);
        qint64 sum = 0;
        for (qint64 n = 1; n <= kRecords; ++n)
            sum += f.readRecord(n)[0];
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * qint64(kLength) * kRecords);
}

BENCHMARK(BM_RecordFileScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSequentialRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordByRecordRead)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
