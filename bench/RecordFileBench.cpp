// Lookups by record number the way a window makes them for many members: the
// collector, the category and the balance of 100,000 members in a generated
// data folder that also holds 1,000 other files, through open record files
// (projected reads, one positioned read each) against the same reads through
// already-open file descriptors. Also: opening a record file in that folder,
// by its name as on disk and in another case, and the one-record lookups (a
// member's collector, a category's name) against the same reads through a
// descriptor opened once.
#include "bench/BenchSupport.h"
#include "core/records/CategoriaSocio.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "core/records/SociosTipos.h"
#include "platform/fs/Paths.h"
#include "tools/demodata/DemoGenerator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <numeric>
#include <random>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
constexpr int Members = 100000;
constexpr int OtherFiles = 1000;

struct Folder {
    QTemporaryDir dir;
    std::vector<qint64> order;  // the members in a scrambled order, as a listing sorted by name meets them
    Folder()
    {
        Paths::setCurrent(dir.path());
        DemoData::Options o;
        o.members = Members;
        o.years = 1;
        o.until = QDate(2026, 12, 14);
        QElapsedTimer t;
        t.start();
        QString error;
        if (!DemoData::generate(o, nullptr, &error))
            std::fprintf(stderr, "generation failed: %s\n", qPrintable(error));
        for (int i = 0; i < OtherFiles; ++i) {
            QFile other(QStringLiteral("CRV%1.tmp").arg(i));
            if (!other.open(QIODevice::WriteOnly))
                std::fprintf(stderr, "could not make %s\n", qPrintable(other.fileName()));
        }
        order.resize(Members);
        std::iota(order.begin(), order.end(), 1);
        std::shuffle(order.begin(), order.end(), std::mt19937(20261214));
        std::fprintf(stderr, "%d members and %d other files in %lld entries, made in %.1f s\n", Members, OtherFiles,
                     qlonglong(QDir().entryList(QDir::Files).size()), t.elapsed() / 1000.0);
        BenchSupport::writeOutAll();
    }
};

Folder& folder()
{
    static Folder f;
    return f;
}

}  // namespace

static void BM_Lookups_OpenRecordFiles(benchmark::State& state)
{
    const Folder& fx = folder();
    for (auto _ : state) {
        const RecordFile collectors(CobradorSocio::fileName, CobradorSocio::length);
        const RecordFile members(FichaSocio::fileName, FichaSocio::length);
        const RecordFile accounts(ContaCorrente::fileName, ContaCorrente::length);
        CobradorSocio c;
        FichaSocio m;
        ContaCorrente a;
        double sum = 0;
        for (qint64 n : fx.order) {
            collectors.readFields<&CobradorSocio::CodCobrador>(n, c);
            members.readFields<&FichaSocio::Categoria>(n, m);
            accounts.readFields<&ContaCorrente::TotalDebitos, &ContaCorrente::TotalCreditos>(n, a);
            sum += c.CodCobrador + m.Categoria + double(a.saldoCentimos().value_or(0));
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * Members);
}

#ifdef Q_OS_UNIX
// The same bytes through descriptors opened once: one pread each, decoded in place.
static void BM_Lookups_OpenDescriptors(benchmark::State& state)
{
    const Folder& fx = folder();
    const int collectors = ::open("soclccbr.db_", O_RDONLY), members = ::open("socsave.dbf", O_RDONLY),
              accounts = ::open("socccr.db_", O_RDONLY);
    if (collectors < 0 || members < 0 || accounts < 0)
        state.SkipWithError("cannot open the files");
    for (auto _ : state) {
        double sum = 0;
        char b[16];
        for (qint64 n : fx.order) {
            if (::pread(collectors, b, 8, (n - 1) * CobradorSocio::length + 8) != 8)
                std::memset(b, 0, 8);
            sum += qFromLittleEndian<double>(b);
            if (::pread(members, b, 2, (n - 1) * FichaSocio::length + 328) != 2)
                std::memset(b, 0, 2);
            sum += qFromLittleEndian<qint16>(b);
            if (::pread(accounts, b, 16, (n - 1) * ContaCorrente::length + 2) != 16)
                std::memset(b, 0, 16);
            sum += qFromLittleEndian<double>(b) - qFromLittleEndian<double>(b + 8);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * Members);
    ::close(collectors);
    ::close(members);
    ::close(accounts);
}
BENCHMARK(BM_Lookups_OpenDescriptors)->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(BM_Lookups_OpenRecordFiles)->Unit(benchmark::kMillisecond);

// Opening one record file and reading one record, 1,000 times.
static void opens(benchmark::State& state, const QString& name)
{
    const Folder& fx = folder();
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < 1000; ++i)
            sum += RecordFile(name, CobradorSocio::length).read<CobradorSocio>(fx.order[size_t(i)]).CodCobrador;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
static void BM_Open1000_NameAsOnDisk(benchmark::State& s) { opens(s, QStringLiteral("soclccbr.db_")); }
static void BM_Open1000_NameInAnotherCase(benchmark::State& s) { opens(s, QStringLiteral("SocLcCbr.DB_")); }
BENCHMARK(BM_Open1000_NameAsOnDisk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open1000_NameInAnotherCase)->Unit(benchmark::kMillisecond);

// The one-record lookups, 20,000 times each: a member's collector and a
// category's name, against the same reads through a descriptor opened once.
static void BM_CodCobradorDoSocio20000(benchmark::State& state)
{
    const Folder& fx = folder();
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < 20000; ++i)
            sum += FichasSocios::CodCobradorDoSocio(double(fx.order[size_t(i)]));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 20000);
}
BENCHMARK(BM_CodCobradorDoSocio20000)->Unit(benchmark::kMillisecond);

static void BM_NomeCategoria20000(benchmark::State& state)
{
    folder();
    for (auto _ : state) {
        qint64 letters = 0;
        for (int i = 0; i < 20000; ++i) {
            qint16 n = qint16(1 + i % CategoriaSocio::Maximo);
            letters += SociosTipos::NomeCategoria(n).size();
        }
        benchmark::DoNotOptimize(letters);
    }
    state.SetItemsProcessed(state.iterations() * 20000);
}
BENCHMARK(BM_NomeCategoria20000)->Unit(benchmark::kMillisecond);

#ifdef Q_OS_UNIX
static void BM_Descriptor_Collector20000(benchmark::State& state)
{
    const Folder& fx = folder();
    const int fd = ::open("soclccbr.db_", O_RDONLY);
    for (auto _ : state) {
        double sum = 0;
        char b[8];
        for (int i = 0; i < 20000; ++i) {
            if (::pread(fd, b, 8, (fx.order[size_t(i)] - 1) * CobradorSocio::length + 8) != 8)
                std::memset(b, 0, 8);
            sum += qFromLittleEndian<double>(b);
        }
        benchmark::DoNotOptimize(sum);
    }
    ::close(fd);
}
BENCHMARK(BM_Descriptor_Collector20000)->Unit(benchmark::kMillisecond);

// The same with one stat of the file's name before each read: what a lookup
// that checked its file by name would add.
static void BM_Descriptor_StatAndCollector20000(benchmark::State& state)
{
    const Folder& fx = folder();
    const int fd = ::open("soclccbr.db_", O_RDONLY);
    for (auto _ : state) {
        double sum = 0;
        char b[8];
        struct stat st;
        for (int i = 0; i < 20000; ++i) {
            sum += ::stat("soclccbr.db_", &st) == 0 ? double(st.st_ino % 2) : 0;
            if (::pread(fd, b, 8, (fx.order[size_t(i)] - 1) * CobradorSocio::length + 8) != 8)
                std::memset(b, 0, 8);
            sum += qFromLittleEndian<double>(b);
        }
        benchmark::DoNotOptimize(sum);
    }
    ::close(fd);
}
BENCHMARK(BM_Descriptor_StatAndCollector20000)->Unit(benchmark::kMillisecond);

static void BM_Descriptor_Category20000(benchmark::State& state)
{
    folder();
    const int fd = ::open("soctipo.dbf", O_RDONLY);
    for (auto _ : state) {
        qint64 letters = 0;
        char b[35];
        for (int i = 0; i < 20000; ++i) {
            if (::pread(fd, b, 35, (i % CategoriaSocio::Maximo) * CategoriaSocio::length + 2) != 35)
                std::memset(b, 0, 35);
            letters += RecordReader::decodeText(QByteArrayView(b, 35)).trimmed().size();
        }
        benchmark::DoNotOptimize(letters);
    }
    ::close(fd);
}
BENCHMARK(BM_Descriptor_Category20000)->Unit(benchmark::kMillisecond);
#endif

int main(int argc, char** argv)
{
    return BenchSupport::run(argc, argv,
                             {{"BM_Lookups_OpenRecordFiles", "BM_Lookups_OpenDescriptors", 2},
                              {"BM_CodCobradorDoSocio20000", "BM_Descriptor_Collector20000", 2},
                              {"BM_NomeCategoria20000", "BM_Descriptor_Category20000", 2},
                              {"BM_Descriptor_StatAndCollector20000", "BM_Descriptor_Collector20000", 0},
                              {"BM_CodCobradorDoSocio20000", "BM_Descriptor_StatAndCollector20000", 0},
                              {"BM_Open1000_NameInAnotherCase", "BM_Open1000_NameAsOnDisk", 0}});
}
