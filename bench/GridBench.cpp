// Filling a grid the way the listing windows do (Rows, then TextMatrix cell by
// cell) with 100,000 members of ten columns, and the generic sort over it.
#include "core/grid/TeclarMsFlexGrid.h"
#include "platform/widgets/grid/MSFlexGrid.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {
constexpr int kRows = 100000;
constexpr int kCols = 10;

QStringList rowTexts(int i)
{
    return {QString::number(i),
            QStringLiteral("Sócio Número %1 da Silva").arg(i),
            QStringLiteral("Rua das Flores, %1").arg(i % 500),
            QStringLiteral("Lisboa"),
            QStringLiteral("1000-%1").arg(i % 1000, 3, 10, QLatin1Char('0')),
            QStringLiteral("%1-%2-19%3").arg(i % 28 + 1, 2, 10, QLatin1Char('0')).arg(i % 12 + 1, 2, 10, QLatin1Char('0')).arg(i % 90 + 10),
            QString::number((i * 37) % 250) + QStringLiteral(",50"),
            QStringLiteral("M"),
            QStringLiteral("91%1").arg(i, 7, 10, QLatin1Char('0')),
            QString::number(i * 7 % 100000)};
}

void fill(MSFlexGrid& grid)
{
    grid.setCols(kCols);
    grid.setRows(kRows + 1);
    for (int r = 1; r <= kRows; ++r) {
        const QStringList t = rowTexts(r);
        for (int c = 0; c < kCols; ++c)
            grid.setTextMatrix(r, c, t[c]);
    }
}
}  // namespace

static void BM_FillGrid100k(benchmark::State& state)
{
    for (auto _ : state) {
        MSFlexGrid grid;
        fill(grid);
        state.counters["MiB"] = double(grid.gridModel()->bytesUsed()) / (1 << 20);
    }
}
BENCHMARK(BM_FillGrid100k)->Unit(benchmark::kMillisecond);

static void BM_BandGrid100k(benchmark::State& state)
{
    MSFlexGrid grid;
    fill(grid);
    for (auto _ : state)
        TeclarMsFlexGrid::ZebrarLinhas(grid, 14545136);
    state.counters["MiB"] = double(grid.gridModel()->bytesUsed()) / (1 << 20);
}
BENCHMARK(BM_BandGrid100k)->Unit(benchmark::kMillisecond);

static void BM_SortGrid100k(benchmark::State& state)
{
    MSFlexGrid grid;
    fill(grid);
    for (auto _ : state) {
        grid.sortColumns(9, 9, 1);  // numbers in a scrambled order
        state.PauseTiming();
        grid.sortColumns(0, 0, 1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SortGrid100k)->Unit(benchmark::kMillisecond);

static void BM_MergeGrid100k(benchmark::State& state)
{
    // Two rows per member: the number and name columns merge in pairs.
    MSFlexGrid grid;
    grid.setCols(4);
    grid.setRows(kRows + 1);
    for (int r = 1; r <= kRows; ++r) {
        grid.setTextMatrix(r, 0, QString::number((r + 1) / 2));
        grid.setTextMatrix(r, 1, QStringLiteral("Sócio %1").arg((r + 1) / 2));
        grid.setTextMatrix(r, 2, QString::number(r));
    }
    grid.setMergeCells(4);
    grid.setMergeCol(0, true);
    grid.setMergeCol(1, true);
    for (auto _ : state)
        grid.updateMerges();
}
BENCHMARK(BM_MergeGrid100k)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
