// Scans of the member file and of the movement ledger of a generated
// association (100,000 members, ten years of movements) and the start-up's
// alert scans, each against a bulk read of the same bytes in the same run.
// The projecting scans are the way the program scans; the full decodes are
// kept for comparison. The report ends with the ratios and their targets.
#include "bench/BenchSupport.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "core/records/NotaSocio.h"
#include "core/startup/Arranque.h"
#include "platform/fs/Paths.h"
#include "platform/regional/Regional.h"
#include "tools/demodata/DemoGenerator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// The ledger's last day, and "today" for the start-up's alerts.
const QDate Dia(2026, 12, 14);

// Sets a text field of record n, leaving the rest of the record as it is.
template <class R> void setText(RecordFile& f, qint64 n, QString R::*member, const QString& value)
{
    // A projection of one member has one place, so front() is that field's offset and width within
    // the record. Writing only those bytes spares decoding and re-encoding the whole record.
    const FieldPlace place = Projection<R>(member).places().front();
    if (!f.writeBytes(n, RecordWriter::encodeText(value, place.width), place.offset))
        std::fprintf(stderr, "could not write record %lld\n", n);
}

// The folder that the benches share. Its constructor sets the current folder first, because the
// generator and the record files go by bare file names, and changes the day's records before
// writeOutAll, so that the changed records are covered too.
struct Folder {
    QTemporaryDir dir;
    Folder()
    {
        Paths::setCurrent(dir.path());
        DemoData::Options o;
        o.members = 100000;
        o.years = 10;
        o.until = Dia;
        QElapsedTimer t;
        t.start();
        DemoData::Summary s;
        QString error;
        if (!DemoData::generate(o, &s, &error))
            std::fprintf(stderr, "generation failed: %s\n", qPrintable(error));
        // The time printed is the generation's alone: quietDay and writeOutAll come after it.
        std::fprintf(stderr, "generated %lld members, %lld movements, %lld settlement lines, %lld receipts in %.1f s\n",
                     s.members, s.movements, s.settlementLines, s.receipts, t.elapsed() / 1000.0);
        quietDay();
        BenchSupport::writeOutAll();
    }

    // No member born on Dia's day and month and no note of that day, so that
    // the alerts read their files to the end: their dearest case.
    void quietDay()
    {
        const QString hoje = Regional::formatDate(Dia), amanha = Regional::formatDate(Dia.addDays(1));
        RecordFile members(FichaSocio::fileName, FichaSocio::length);
        // Matches are gathered during the scan and written after it, so no record changes while
        // the scan is still reading the file.
        std::vector<std::pair<qint64, QString>> born;
        members.scanFields<&FichaSocio::DataNascimento>([&](qint64 n, const FichaSocio& m) {
            // Day and month decide, whatever the year or the member's state. With Dia at
            // 14-12-2026, a birth date of 14-12-1980 becomes 15-12-1980: same length, and a day
            // that exists in every year.
            if (m.DataNascimento.left(5) == hoje.left(5))
                born.emplace_back(n, amanha.left(5) + m.DataNascimento.mid(5));
            return true;
        });
        for (const auto& [n, date] : born)
            setText(members, n, &FichaSocio::DataNascimento, date);
        RecordFile notes(NotaSocio::fileName, NotaSocio::length);
        std::vector<qint64> today;
        notes.scanFields<&NotaSocio::DataNota>([&](qint64 n, const NotaSocio& m) {
            // Notes are compared by the whole date, unlike birthdays, so a note of 14-12-2025
            // stays where it is.
            if (m.DataNota == hoje)
                today.push_back(n);
            return true;
        });
        for (qint64 n : today)
            setText(notes, n, &NotaSocio::DataNota, amanha);
        // Asks the alerts themselves whether the day is now quiet, since BM_Startup_Alerts
        // measures full reads only if both answer no.
        if (Arranque::HaAniversarios(Dia) || Arranque::HaNotas(Dia))
            std::fprintf(stderr, "an alert still fires on the bench's day\n");
        std::fprintf(stderr, "moved %zu birthdays and %zu notes off %s\n", born.size(), today.size(), qPrintable(hoje));
    }
};

Folder& folder()
{
    // Built at the first call and kept until the program ends, when the temporary folder is
    // removed. Every bench calls this before its timed loop, so generation stays out of the
    // measures whichever bench runs first.
    static Folder f;
    return f;
}

void bulkRead(benchmark::State& state, const QStringList& names)
{
    folder();
    qint64 bytes = 0;
    for (auto _ : state) {
        // Reset in each pass, so that after the loop it holds one pass's bytes. The rate below
        // multiplies by the passes: 3 passes over 15 MB count as 45 MB.
        bytes = 0;
        for (const QString& name : names)
            bytes += BenchSupport::bulkRead(Paths::resolve(name));
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

// The way the program scans: the fields named in the code.
template <auto... Members, class F> void projectedScan(benchmark::State& state, F&& work)
{
    using R = typename Fields<Members...>::Record;
    folder();
    qint64 bytes = 0;
    for (auto _ : state) {
        // Opened anew in each pass, so the time includes opening the file and not only scanning
        // it.
        const RecordFile f(R::fileName, R::length);
        if (!f.template scanFields<Members...>([&](qint64, const R& r) { work(r); return true; }))
            state.SkipWithError("the scan failed");
        bytes = f.size();
    }
    // Counts the whole file although only some fields are decoded, which keeps the rate comparable
    // with the bulk read of the same file.
    state.SetBytesProcessed(state.iterations() * bytes);
}

// Fields chosen while the program runs.
template <class R, class F> void runTimeScan(benchmark::State& state, const Projection<R>& fields, F&& work)
{
    folder();
    qint64 bytes = 0;
    for (auto _ : state) {
        const RecordFile f(R::fileName, R::length);
        // The caller builds the projection once, before the loop, so its making is not timed; only
        // the scan that follows it is.
        if (!f.scanFields(fields, [&](qint64, const R& r) { work(r); return true; }))
            state.SkipWithError("the scan failed");
        bytes = f.size();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

// Every field is decoded before the work sees the record. With the same work as a projecting scan,
// the difference in time is the cost of the fields the work doesn't need.
template <class R, class F> void fullScan(benchmark::State& state, F&& work)
{
    folder();
    qint64 bytes = 0;
    for (auto _ : state) {
        const RecordFile f(R::fileName, R::length);
        if (!f.template scanRecords<R>([&](qint64, const R& r) { work(r); return true; }))
            state.SkipWithError("the scan failed");
        bytes = f.size();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

// What the birthday listing and alert read: day and month of the active members.
struct Aniversarios {
    // The first of May, as day and month. It is neither Dia's day nor the next, so the birthdays
    // moved by quietDay don't alter what is found.
    QString diaMes = QStringLiteral("01-05");
    qint64 found = 0;
    void operator()(const FichaSocio& s)
    {
        // The condition adds 1 or 0. The state is tested first, so inactive members skip the date
        // comparison, and the view takes the first five characters without copying text.
        found += s.activo() && QStringView(s.DataNascimento).left(5) == diaMes;
        benchmark::DoNotOptimize(found);
    }
};

// The account totals of every member from the ledger.
struct Totais {
    struct Conta {
        double debitos = 0, creditos = 0;
    };
    // Indexed directly by member code: codes 1 to 100000 use their own slot and slot 0 is spare.
    // It is allocated before the timed loop and not cleared between passes, so the sums grow with
    // each pass; only the cost of adding is measured.
    std::vector<Conta> contas = std::vector<Conta>(100001);
    void operator()(const MovimentoConta& m)
    {
        const auto c = size_t(m.CodInt);
        // The bound keeps a stray code from writing past the table: 100000 is the last one
        // accepted, 100001 is passed over.
        if (!m.valido() || c >= contas.size())
            return;
        contas[c].debitos += m.Debito;
        contas[c].creditos += m.Credito;
    }
};

}  // namespace

static void BM_MemberFile_BulkRead(benchmark::State& s) { bulkRead(s, {FichaSocio::fileName}); }
static void BM_MemberFile_Birthday(benchmark::State& s)
{
    Aniversarios work;
    // The list must name every field the work depends on, including those that activo() consults,
    // because the scan decodes no others.
    projectedScan<&FichaSocio::Estado, &FichaSocio::CodInt, &FichaSocio::DataNascimento>(s, work);
}
static void BM_MemberFile_BirthdayAndName(benchmark::State& s)
{
    Aniversarios work;
    qint64 letters = 0;
    projectedScan<&FichaSocio::Estado, &FichaSocio::CodInt, &FichaSocio::DataNascimento, &FichaSocio::Nome>(
        s, [&](const FichaSocio& m) {
            work(m);
            // Using the name's length for every record, active or not, keeps the decoding of the
            // name from being dropped as unused.
            letters += m.Nome.size();
            benchmark::DoNotOptimize(letters);
        });
}
static void BM_MemberFile_FullDecode(benchmark::State& s)
{
    Aniversarios work;
    fullScan<FichaSocio>(s, work);
}
static void BM_Ledger_BulkRead(benchmark::State& s) { bulkRead(s, {MovimentoConta::fileName}); }
static void BM_Ledger_TotalsByMember(benchmark::State& s)
{
    Totais work;
    // Estado is listed though the work doesn't name it: the work calls valido() on the projected
    // record, so the fields for that test must be there as well.
    projectedScan<&MovimentoConta::CodInt, &MovimentoConta::Debito, &MovimentoConta::Credito, &MovimentoConta::Estado>(
        s, work);
    benchmark::DoNotOptimize(work.contas.data());
}
static void BM_Ledger_TotalsByMember_RunTimeFields(benchmark::State& s)
{
    Totais work;
    // The same four fields and the same work as the bench above, so the two differ only in how the
    // fields are given to the scan.
    runTimeScan(s,
                Projection<MovimentoConta>{&MovimentoConta::CodInt, &MovimentoConta::Debito, &MovimentoConta::Credito,
                                           &MovimentoConta::Estado},
                work);
    benchmark::DoNotOptimize(work.contas.data());
}
static void BM_Ledger_FullDecode(benchmark::State& s)
{
    Totais work;
    fullScan<MovimentoConta>(s, work);
    benchmark::DoNotOptimize(work.contas.data());
}
static void BM_Startup_BulkRead(benchmark::State& s) { bulkRead(s, {FichaSocio::fileName, NotaSocio::fileName}); }
static void BM_Startup_Alerts(benchmark::State& s)
{
    folder();
    for (auto _ : s) {
        // The second alert is asked only when the first says no. On the quiet day both say no, so
        // both files are read, matching the two files of BM_Startup_BulkRead.
        const bool lit = Arranque::HaAniversarios(Dia) || Arranque::HaNotas(Dia);
        benchmark::DoNotOptimize(lit);
    }
}

// The start's search for member records lost beside their account: on a
// sound folder one scan of the member codes; with an empty slot, its dearest
// case, the totals file as well.
static void BM_Startup_LostMembers(benchmark::State& s)
{
    folder();
    for (auto _ : s) {
        const QList<qint64> perdidas = Arranque::FichasPerdidas();
        // Also guards the measure: a record wrongly reported lost would mean that the dearer path
        // was being timed.
        if (!perdidas.isEmpty())
            s.SkipWithError("a sound folder has a member record lost");
        benchmark::DoNotOptimize(perdidas.size());
    }
}
static void BM_Startup_LostMembers_BulkRead(benchmark::State& s)
{
    bulkRead(s, {FichaSocio::fileName, ContaCorrente::fileName});
}
static void BM_Startup_LostMembers_EmptySlot(benchmark::State& s)
{
    folder();
    RecordFile members(FichaSocio::fileName, FichaSocio::length);
    // Records are numbered from 1, so the count is also the number of the last record. Its raw
    // bytes are kept to be put back exactly.
    const qint64 last = members.recordCount();
    const QByteArray kept = members.readRecord(last);
    if (!members.writeBytes(last, QByteArray(FichaSocio::length, '\0')))
        s.SkipWithError("could not zero a member record");
    for (auto _ : s) {
        const QList<qint64> perdidas = Arranque::FichasPerdidas();
        // The answer must be that one slot and nothing else; a longer list fails as an empty one
        // does.
        if (perdidas != QList<qint64>{last})
            s.SkipWithError("the zeroed member record was not found");
        benchmark::DoNotOptimize(perdidas.size());
    }
    // The record goes back after the timed loop, on failure too, since nothing above returns
    // early. The library may call this function several times to settle the number of passes, and
    // the other benches need a sound folder.
    if (!members.writeBytes(last, kept))
        std::fprintf(stderr, "could not restore member record %lld\n", last);
}

BENCHMARK(BM_MemberFile_BulkRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemberFile_Birthday)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemberFile_BirthdayAndName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemberFile_FullDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ledger_BulkRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ledger_TotalsByMember)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ledger_TotalsByMember_RunTimeFields)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ledger_FullDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Startup_BulkRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Startup_Alerts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Startup_LostMembers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Startup_LostMembers_BulkRead)->Unit(benchmark::kMillisecond);
// Benches run in the order registered, so the one that alters the folder comes last.
BENCHMARK(BM_Startup_LostMembers_EmptySlot)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Each row gives a bench, its baseline and the highest ratio wanted: with 2, a bulk read of 50
    // ms allows 100 ms. A 0 sets no target and only shows the ratio. The lost-member search is
    // held against the member file alone on a sound folder, but against both files with an empty
    // slot, as it then reads the totals too.
    return BenchSupport::run(argc, argv,
                             {{"BM_MemberFile_Birthday", "BM_MemberFile_BulkRead", 2},
                              {"BM_MemberFile_BirthdayAndName", "BM_MemberFile_BulkRead", 4},
                              {"BM_MemberFile_FullDecode", "BM_MemberFile_BulkRead", 0},
                              {"BM_Ledger_TotalsByMember", "BM_Ledger_BulkRead", 2},
                              {"BM_Ledger_TotalsByMember_RunTimeFields", "BM_Ledger_BulkRead", 0},
                              {"BM_Ledger_FullDecode", "BM_Ledger_BulkRead", 0},
                              {"BM_Startup_Alerts", "BM_Startup_BulkRead", 2},
                              {"BM_Startup_LostMembers", "BM_MemberFile_BulkRead", 2},
                              {"BM_Startup_LostMembers_EmptySlot", "BM_Startup_LostMembers_BulkRead", 2}});
}
