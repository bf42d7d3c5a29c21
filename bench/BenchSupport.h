#pragma once
// What the benchmarks share: the baseline of a scan (a bulk read of the same
// bytes in large blocks) and a console report that ends with each
// benchmark's time as a ratio to its baseline measured in the same run,
// against the ratio it must stay within, with the machine's load.
#include <QFile>
#include <QString>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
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

struct Target {
    std::string measured;
    std::string baseline;
    double atMost;  // 0: shown for comparison only
};

inline std::string load()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toStdString() : std::string("unknown");
}

class Reporter : public benchmark::ConsoleReporter {
public:
    explicit Reporter(std::vector<Target> targets) : m_targets(std::move(targets)), m_loadBefore(load()) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration)
                continue;
            const double t = r.GetAdjustedRealTime();
            auto [it, fresh] = m_times.emplace(r.benchmark_name(), t);
            if (!fresh && t < it->second)
                it->second = t;  // the best of repeated runs
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-44s %-34s %8s %8s\n", "measured", "against", "ratio", "target");
        bool allMet = true;
        for (const Target& t : m_targets) {
            const auto m = m_times.find(t.measured), b = m_times.find(t.baseline);
            if (m == m_times.end() || b == m_times.end() || b->second <= 0)
                continue;
            const double ratio = m->second / b->second;
            const bool met = t.atMost <= 0 || ratio <= t.atMost;
            allMet = allMet && met;
            if (t.atMost > 0)
                std::printf("%-44s %-34s %7.2fx %6.1fx %s\n", t.measured.c_str(), t.baseline.c_str(), ratio, t.atMost,
                            met ? "met" : "MISSED");
            else
                std::printf("%-44s %-34s %7.2fx %8s\n", t.measured.c_str(), t.baseline.c_str(), ratio, "-");
        }
        std::printf("%s\nload average before: %s; after: %s\n", allMet ? "every target met" : "A TARGET WAS MISSED",
                    m_loadBefore.c_str(), load().c_str());
    }

private:
    std::vector<Target> m_targets;
    std::map<std::string, double> m_times;
    std::string m_loadBefore;
};

// Runs the benchmarks given on the command line with the ratio report.
inline int run(int argc, char** argv, std::vector<Target> targets)
{
    benchmark::Initialize(&argc, argv);
    Reporter reporter(std::move(targets));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace BenchSupport
