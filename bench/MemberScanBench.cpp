// A full scan of the member file and of the movement ledger of a generated
// association (100,000 members, ten years of movements) through the record
// layer, decoded into records and as raw bytes, against a plain sequential
// read of the same files.
#include "accounts/model/LedgerRecords.h"
#include "members/model/FichaSocio.h"
#include "tools/demodata/DemoGenerator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

struct Folder {
    QTemporaryDir dir;
    Folder()
    {
        QDir::setCurrent(dir.path());
        DemoData::Options o;
        o.members = 100000;
        o.years = 10;
        o.until = QDate(2026, 12, 14);
        QElapsedTimer t;
        t.start();
        DemoData::Summary s;
        if (!DemoData::generate(o, &s))
            std::fprintf(stderr, "generation failed\n");
        std::fprintf(stderr, "generated %lld members, %lld movements, %lld settlement lines, %lld receipts in %.1f s\n",
                     s.members, s.movements, s.settlementLines, s.receipts, t.elapsed() / 1000.0);
    }
};

Folder& folder()
{
    static Folder f;
    return f;
}

template <class R> void decodedScan(benchmark::State& state, bool (*keep)(const R&))
{
    folder();
    qint64 bytes = 0;
    for (auto _ : state) {
        RecordFile f(R::fileName, R::length);
        qint64 kept = 0;
        f.template scanRecords<R>([&](qint64, const R& r) { kept += keep(r); return true; });
        benchmark::DoNotOptimize(kept);
        bytes = f.size();
        state.counters["records"] = double(f.recordCount());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

void byteScan(benchmark::State& state, const QString& name, int length)
{
    folder();
    qint64 bytes = 0;
    for (auto _ : state) {
        RecordFile f(name, length);
        qint64 sum = 0;
        f.scan([&](qint64, QByteArrayView rec) { sum += rec[0]; return true; });
        benchmark::DoNotOptimize(sum);
        bytes = f.size();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

// One read per record, as the simplest reader would do it.
void plainRead(benchmark::State& state, const QString& name, int length)
{
    folder();
    qint64 bytes = 0;
    for (auto _ : state) {
        QFile f(name);
        if (!f.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot open");
        QByteArray rec(length, '\0');
        qint64 sum = 0;
        while (f.read(rec.data(), length) == length)
            sum += rec[0];
        benchmark::DoNotOptimize(sum);
        bytes = f.size();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

}  // namespace

static void BM_MemberFile_RecordScan(benchmark::State& s) { decodedScan<FichaSocio>(s, [](const FichaSocio& r) { return r.activo(); }); }
static void BM_MemberFile_RecordScanBytes(benchmark::State& s) { byteScan(s, FichaSocio::fileName, FichaSocio::length); }
static void BM_MemberFile_PlainRead(benchmark::State& s) { plainRead(s, FichaSocio::fileName, FichaSocio::length); }
static void BM_Ledger_RecordScan(benchmark::State& s) { decodedScan<MovimentoConta>(s, [](const MovimentoConta& r) { return r.pendente(); }); }
static void BM_Ledger_RecordScanBytes(benchmark::State& s) { byteScan(s, MovimentoConta::fileName, MovimentoConta::length); }
static void BM_Ledger_PlainRead(benchmark::State& s) { plainRead(s, MovimentoConta::fileName, MovimentoConta::length); }

BENCHMARK(BM_MemberFile_RecordScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemberFile_RecordScanBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemberFile_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ledger_RecordScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ledger_RecordScanBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ledger_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
