#pragma once
// What the benchmarks share: the baseline of a scan (a bulk read of the same
// bytes in large blocks) and a console report that ends with a verdict: each
// benchmark's time as a ratio to its baseline measured in the same run (or a
// time against a limit), against the ratio it must stay within, with the
// machine's load before and after. Every figure is the median of its
// repetitions (at least five), shown with its lowest and highest.
//
// When LEDORA_BENCH_TABLE names a file, the verdict's rows are appended to it
// too, for scripts/bench to gather into one table.
#include "platform/fs/SaveWholeFile.h"
#include "platform/text/PackedRows.h"
#include "tests/support/BytesRead.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace BenchSupport {

// Reads the whole file in blocks of 4 MB, one read call each: what the disk
// and memory can do. The bytes read.
inline qint64 bulkRead(const QString& path)
{
    static QByteArray buffer(4 << 20, Qt::Uninitialized);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return -1;
    qint64 total = 0;
    for (qint64 got; (got = f.read(buffer.data(), buffer.size())) > 0;) {
        total += got;
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    return total;
}

// Writes out to the disk what the system still holds of a file a benchmark
// wrote without a sync, off the clock: the repetitions take turns, and no
// benchmark after it should pay for those bytes in its own sync.
inline void writeOut(const QString& path)
{
    QFile f(path);
    if (f.open(QIODevice::ReadWrite))
        WholeFiles::syncToDisk(f);
}

// Writes out to the disk everything the system still holds unwritten, off
// the clock: called once a benchmark's folder is generated, so the system's
// own write-back of it, some thirty seconds later, does not run under the
// benchmarks measured then.
inline void writeOutAll() { ::sync(); }

// A ratio that must stay within atMost (0: shown for comparison only); with
// an empty baseline, atMost is a limit on the measured figure itself. A name
// ending in " (cpu)" stands for the benchmark's CPU time instead of its wall
// time (the whole process's when it is declared with MeasureProcessCPUTime).
struct Target {
    std::string measured;
    std::string baseline;
    double atMost;
    std::string unit = "ms";  // a limit's unit: a figure given by sample() may be another size
};

// A fresh store of the same rows, written the way a query writes its own:
// what a baseline hands to a grid, made before the clock starts.
inline PackedRows copyOf(const PackedRows& rows)
{
    PackedRows copy;
    copy.setCols(rows.cols());
    std::vector<QByteArrayView> cells(size_t(rows.cols()));
    for (int r = 0; r < rows.rows(); ++r) {
        for (int c = 0; c < rows.cols(); ++c)
            cells[size_t(c)] = rows.cell(r, c);
        copy.appendRowUtf8(cells.data(), rows.cols());
    }
    return copy;
}

inline std::string load()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toStdString() : std::string("unknown");
}

// Figures measured inside a benchmark rather than by it (the grid measures its
// baseline and its memory in the same iteration): one value per repetition
// or per iteration. Such a figure is sound only when no repetition of any
// benchmark failed: the reporter cannot tell which benchmark took it.
inline std::map<std::string, std::vector<double>>& samples()
{
    static std::map<std::string, std::vector<double>> s;
    return s;
}
inline void sample(const std::string& name, double value) { samples()[name].push_back(value); }

// The process's peak resident memory counts from here on, from the memory it
// holds now: what the benchmarks before freed is given back to the system
// first, so that only what the process still uses counts.
inline void resetPeakMemory()
{
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// A size from the process's status ("VmHWM:", the peak resident memory since
// the last reset; "VmRSS:", the resident memory now), in MB; -1 when the
// system does not tell it.
inline double memoryMB(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const qsizetype n = qsizetype(std::strlen(field));
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(n).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}
inline double peakMemoryMB() { return memoryMB("VmHWM:"); }

inline qint64 bytesRead() { return BytesReadSoFar(); }
inline double residentMemoryMB() { return memoryMB("VmRSS:"); }

struct Figure {
    double median = 0, lowest = 0, highest = 0;
    size_t count = 0;
};

inline Figure figureOf(std::vector<double> v)
{
    Figure f;
    if (v.empty())
        return f;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    f.median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    f.lowest = v.front();
    f.highest = v.back();
    f.count = n;
    return f;
}

class Reporter : public benchmark::ConsoleReporter {
public:
    explicit Reporter(std::vector<Target> targets, std::string program = {})
        : m_targets(std::move(targets)), m_program(std::move(program)), m_loadBefore(load())
    {}

    // Each repetition's time, in milliseconds; the console shows the
    // aggregates only when there are repetitions.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        std::vector<Run> shown;
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Iteration) {
                // A figure stands only when every repetition of its benchmark ran sound.
                const size_t repetitions = size_t(std::max<int64_t>(r.repetitions, 1));
                for (const std::string& name : {r.benchmark_name(), r.benchmark_name() + Cpu}) {
                    m_repetitions[name] = std::max(m_repetitions[name], repetitions);
                    if (r.error_occurred)
                        m_failed.insert(name);
                }
                m_anyFailed = m_anyFailed || r.error_occurred;
            }
            if (r.run_type == Run::RT_Iteration && !r.error_occurred) {
                const double ms = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e3;
                m_times[r.benchmark_name()].push_back(ms);
                m_cpu[r.benchmark_name() + Cpu].push_back(r.GetAdjustedCPUTime() /
                                                          benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e3);
            }
            if (r.run_type == Run::RT_Aggregate || r.repetitions <= 1 || r.error_occurred)
                shown.push_back(r);
        }
        if (!shown.empty())
            ConsoleReporter::ReportRuns(shown);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [name, values] : samples())
            m_times[name] = values;
        std::printf("\n%-52s %10s %21s %4s\n", "figure", "median", "lowest - highest", "n");
        for (const auto& [name, values] : m_times) {
            const Figure f = figureOf(values);
            std::printf("%-52s %10.3f %10.3f - %8.3f %4zu\n", name.c_str(), f.median, f.lowest, f.highest, f.count);
        }
        for (const Target& t : m_targets)
            for (const std::string* name : {&t.measured, &t.baseline})
                if (const Figures* v = find(*name); v && m_cpu.count(*name)) {
                    const Figure f = figureOf(v->second);
                    std::printf("%-52s %10.3f %10.3f - %8.3f %4zu\n", name->c_str(), f.median, f.lowest, f.highest,
                                f.count);
                }
        std::printf("\n%-44s %-34s %8s %15s %8s\n", "measured", "against", "ratio", "lowest-highest", "target");
        bool allMet = true;
        std::string table;
        for (const Target& t : m_targets) {
            const Figures* measured = find(t.measured);
            const Figures* baseline = t.baseline.empty() ? nullptr : find(t.baseline);
            const std::vector<double>* m = measured ? &measured->second : nullptr;
            const std::vector<double>* b = baseline ? &baseline->second : nullptr;
            char row[400];
            if (!m || (!t.baseline.empty() && !b)) {
                allMet = false;
                std::snprintf(row, sizeof row, "%-44s %-34s %8s %15s %8s %s", t.measured.c_str(), t.baseline.c_str(),
                              "-", "-", "-", "NOT RUN");
            } else if (!sound(*measured) || (baseline && !sound(*baseline))) {
                allMet = false;
                std::snprintf(row, sizeof row, "%-44s %-34s %8s %15s %8s %s", t.measured.c_str(), t.baseline.c_str(),
                              "-", "-", "-", "NOT EVERY REPETITION RAN");
            } else if (!b) {
                const Figure f = figureOf(*m);
                const bool met = f.median <= t.atMost;
                allMet = allMet && met;
                const char* u = t.unit.c_str();
                std::snprintf(row, sizeof row, "%-44s %-34s %6.1f%s %6.1f-%6.1f%s %6.1f%s %s", t.measured.c_str(),
                              "(a limit)", f.median, u, f.lowest, f.highest, u, t.atMost, u, met ? "met" : "MISSED");
            } else {
                const Figure fm = figureOf(*m), fb = figureOf(*b);
                const double ratio = fb.median > 0 ? fm.median / fb.median : 0;
                // The ratio's spread: the measured figure's extremes against the
                // baseline's median.
                const double low = fb.median > 0 ? fm.lowest / fb.median : 0,
                             high = fb.median > 0 ? fm.highest / fb.median : 0;
                const bool met = t.atMost <= 0 || ratio <= t.atMost;
                allMet = allMet && met;
                char target[32] = "-";
                if (t.atMost > 0)
                    std::snprintf(target, sizeof target, "%.2fx", t.atMost);
                std::snprintf(row, sizeof row, "%-44s %-34s %7.2fx %6.2f-%6.2fx %8s %s", t.measured.c_str(),
                              t.baseline.c_str(), ratio, low, high, target,
                              t.atMost <= 0 ? "(shown)"
                              : met         ? "met"
                                            : "MISSED");
            }
            std::printf("%s\n", row);
            table += m_program + "  " + row + "\n";
        }
        const std::string loads = "load average before: " + m_loadBefore + "; after: " + load();
        std::printf("%s\n%s\n", allMet ? "every target met" : "A TARGET WAS MISSED OR DID NOT RUN", loads.c_str());
        m_allMet = allMet;
        const QByteArray file = qgetenv("LEDORA_BENCH_TABLE");
        if (!file.isEmpty()) {
            QFile out(QString::fromLocal8Bit(file));
            if (out.open(QIODevice::Append)) {
                out.write(QByteArray::fromStdString(table));
                out.write(QByteArray::fromStdString(m_program + "  " + loads + "\n"));
            }
        }
    }

    bool allMet() const { return m_allMet; }

private:
    using Figures = std::pair<const std::string, std::vector<double>>;

    // The figures of that name, or of the one benchmark whose name begins
    // with it and a '/' (its arguments and options).
    const Figures* find(const std::string& name) const
    {
        const bool cpu = name.size() > Cpu.size() && name.compare(name.size() - Cpu.size(), Cpu.size(), Cpu) == 0;
        const std::map<std::string, std::vector<double>>& figures = cpu ? m_cpu : m_times;
        if (const auto it = figures.find(name); it != figures.end())
            return &*it;
        const std::string start = cpu ? name.substr(0, name.size() - Cpu.size()) : name;
        for (const Figures& f : figures) {
            const std::string& n = f.first;
            if (n.size() > start.size() && n.compare(0, start.size(), start) == 0 && n[start.size()] == '/' &&
                (!cpu || n.compare(n.size() - Cpu.size(), Cpu.size(), Cpu) == 0))
                return &f;
        }
        return nullptr;
    }

    // Whether every repetition behind these figures ran sound: a benchmark's
    // own, all of its repetitions without an error; a sampled figure, no
    // failed repetition anywhere.
    bool sound(const Figures& f) const
    {
        const auto expected = m_repetitions.find(f.first);
        if (expected == m_repetitions.end())
            return !m_anyFailed;
        return !m_failed.count(f.first) && f.second.size() >= expected->second;
    }

    inline static const std::string Cpu = " (cpu)";

    std::vector<Target> m_targets;
    std::string m_program;
    std::map<std::string, std::vector<double>> m_times, m_cpu;
    std::map<std::string, size_t> m_repetitions;  // each benchmark's, by its figures' names
    std::set<std::string> m_failed;               // the benchmarks with a failed repetition
    bool m_anyFailed = false;
    std::string m_loadBefore;
    bool m_allMet = true;
};

// Runs the benchmarks given on the command line with the verdict, each five
// times unless the command line says how often; fails when a target is missed.
// The repetitions of all the benchmarks take turns in a shuffled order, so
// that the machine speeding up or slowing down during the run (other guests
// of the host, its clock) weighs on a figure and its baseline alike, not on
// whichever ran at the wrong moment. Each benchmark therefore enters its own
// folder rather than relying on the one before it.
inline int run(int argc, char** argv, std::vector<Target> targets)
{
    std::vector<char*> args(argv, argv + argc);
    const auto given = [&](const char* option) {
        return std::any_of(args.begin(), args.end(),
                           [&](const char* a) { return std::strncmp(a, option, std::strlen(option)) == 0; });
    };
    static char repetitions[] = "--benchmark_repetitions=5";
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    if (!given("--benchmark_repetitions"))
        args.push_back(repetitions);
    if (!given("--benchmark_enable_random_interleaving"))
        args.push_back(interleaving);
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    Reporter r(std::move(targets), QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toStdString());
    benchmark::RunSpecifiedBenchmarks(&r);
    benchmark::Shutdown();
    return r.allMet() ? 0 : 1;
}

}  // namespace BenchSupport
