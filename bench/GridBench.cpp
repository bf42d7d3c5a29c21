// The grid on the paths the listing windows take, each on a shown view with
// 100,000 rows, against Qt's own way of doing the same job measured in the same
// run: a QStandardItemModel under a QTableView, holding the same texts.
//
//   path            ours                                 baseline                          target
//   fill            Rows, then TextMatrix cell by cell   appendRow of ten items            time, memory <= 0.5x
//   AddItem         AddItem of tab-separated rows        appendRow of ten items            time, memory <= 0.5x
//   AddItem, texts made on the clock (the same, each row's texts formatted in the step)       (reported)
//   banding         ZebrarLinhas                         setBackground on every cell       time, memory <= 0.5x
//   sort            Sort on one column (generic)         QStandardItemModel::sort          time <= 1x
//   merging         MergeCells 4 on two columns          setSpan for each merged range     time, memory <= 1x
//   RowHeightMin    RowHeightMin                         setDefaultSectionSize             (reported)
//   heading         PintarCabecalhoGrelha after a fill   -                                 (reported)
//
// Time is wall time including the events the change causes (the views' updates
// and one paint); memory is the growth of the resident set (/proc/self/statm)
// over the step, after returning freed memory to the system first. The rows'
// texts are made once, before any clock starts (AddItem's as the tab-separated
// items it takes): both sides are measured on what they do with the texts, not
// on formatting them, which by itself costs about a third of Qt's fill.
#include "bench/BenchSupport.h"
#include "core/grid/TeclarMsFlexGrid.h"
#include "platform/grid/GridRules.h"
#include "platform/widgets/grid/MSFlexGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <tuple>
#include <vector>

namespace {
constexpr int kRows = 100000;
constexpr int kCols = 10;
constexpr quint32 kBand = 14545136;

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

// Every row's texts, and each row as one tab-separated item, made once.
const std::vector<QStringList>& allTexts()
{
    static const std::vector<QStringList> texts = [] {
        std::vector<QStringList> t;
        t.reserve(kRows);
        for (int r = 1; r <= kRows; ++r)
            t.push_back(rowTexts(r));
        return t;
    }();
    return texts;
}
const QStringList& textsOf(int row) { return allTexts()[size_t(row - 1)]; }

const QString& itemOf(int row)
{
    static const std::vector<QString> items = [] {
        std::vector<QString> i;
        i.reserve(kRows);
        for (const QStringList& t : allTexts())
            i.push_back(t.join(QLatin1Char('\t')));
        return i;
    }();
    return items[size_t(row - 1)];
}

const QString kHeadings = QStringLiteral("^Nº|<Nome|<Morada|<Localidade|<Código Postal|^Admissão|>Quota|^Sexo|<Telefone|>Ref");

// Two rows per member: the number and name columns merge in pairs.
QStringList pairedRowTexts(int i) { return {QString::number((i + 1) / 2), QStringLiteral("Sócio %1").arg((i + 1) / 2), QString::number(i), QStringLiteral("x")}; }

double residentMiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1 << 20) : 0;
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

struct Cost {
    double ms = 0;
    double mib = 0;
};

// One step, with what it leaves in memory still held by the caller.
Cost measure(const std::function<void()>& step)
{
    settle();
    malloc_trim(0);
    const double before = residentMiB();
    QElapsedTimer t;
    t.start();
    step();
    settle();
    Cost c;
    c.ms = double(t.nsecsElapsed()) / 1e6;
    c.mib = std::max(0.0, residentMiB() - before);
    return c;
}

template <class View> void showView(View& v)
{
    v.resize(900, 600);
    v.show();
    settle();
}

void fillOurs(MSFlexGrid& g)
{
    g.setCols(kCols);
    g.setRows(kRows + 1);
    g.setFormatString(kHeadings);
    for (int r = 1; r <= kRows; ++r) {
        const QStringList& t = textsOf(r);
        for (int c = 0; c < kCols; ++c)
            g.setTextMatrix(r, c, t[c]);
    }
}

void headings(QStandardItemModel& m)
{
    const QStringList h = kHeadings.split(QLatin1Char('|'));
    for (int c = 0; c < kCols; ++c)
        m.setItem(0, c, new QStandardItem(h[c].mid(1)));
}

// Qt's quick way: a row of items at a time. (setRowCount, then setItem cell by
// cell, the shape of our fill, takes about a minute for these rows in Qt 6.4 and
// would flatter the grid.)
void appendBaselineRows(QStandardItemModel& m, const std::function<QStringList(int)>& texts)
{
    for (int r = 1; r <= kRows; ++r) {
        QList<QStandardItem*> items;
        for (const QString& t : texts(r))
            items << new QStandardItem(t);
        m.appendRow(items);
    }
}
void appendBaselineRows(QStandardItemModel& m) { appendBaselineRows(m, textsOf); }

void fillBaseline(QStandardItemModel& m)
{
    m.setColumnCount(kCols);
    headings(m);
    appendBaselineRows(m);
}

struct Baseline {
    QStandardItemModel model;
    QTableView view;
    Baseline() { view.setModel(&model); }
};

// Each repetition's figures, for the verdict: "<path> time" and "<path> memory"
// for ours, the same with " (base)" for the baseline.
void report(benchmark::State& state, const std::string& path, Cost ours, Cost base)
{
    state.SetIterationTime(ours.ms / 1000);
    state.counters["ms"] = ours.ms;
    state.counters["MiB"] = ours.mib;
    BenchSupport::sample(path + " time", ours.ms);
    BenchSupport::sample(path + " memory", ours.mib);
    if (base.ms > 0) {
        state.counters["base_ms"] = base.ms;
        state.counters["base_MiB"] = base.mib;
        BenchSupport::sample(path + " time (base)", base.ms);
        BenchSupport::sample(path + " memory (base)", base.mib);
    }
}

// Sets both up, shows them, then measures one step on each; `baseAfter`, off
// the clock, readies the baseline to be destroyed.
void compare(benchmark::State& state, const std::string& path, const std::function<void(MSFlexGrid&)>& oursBefore,
             const std::function<void(MSFlexGrid&)>& oursStep, const std::function<void(Baseline&)>& baseBefore,
             const std::function<void(Baseline&)>& baseStep, const std::function<void(Baseline&)>& baseAfter = {})
{
    for (auto _ : state) {
        Cost ours, base;
        {
            MSFlexGrid g;
            oursBefore(g);
            showView(g);
            ours = measure([&] { oursStep(g); });
        }
        {
            Baseline b;
            baseBefore(b);
            showView(b.view);
            base = measure([&] { baseStep(b); });
            if (baseAfter)
                baseAfter(b);
        }
        report(state, path, ours, base);
    }
}

void nothing(MSFlexGrid&) {}
void nothingYet(Baseline&) {}
void filledOurs(MSFlexGrid& g) { fillOurs(g); }
void filledBaseline(Baseline& b) { fillBaseline(b.model); }

void pairedOurs(MSFlexGrid& g)
{
    g.setCols(4);
    g.setRows(kRows + 1);
    for (int r = 1; r <= kRows; ++r) {
        const QStringList t = pairedRowTexts(r);
        for (int c = 0; c < 4; ++c)
            g.setTextMatrix(r, c, t[c]);
    }
}

void pairedBaseline(Baseline& b)
{
    b.model.setColumnCount(4);
    b.model.setRowCount(1);
    for (int r = 1; r <= kRows; ++r) {
        QList<QStandardItem*> items;
        for (const QString& t : pairedRowTexts(r))
            items << new QStandardItem(t);
        b.model.appendRow(items);
    }
}
}  // namespace

static void BM_Fill(benchmark::State& state) { compare(state, "fill", nothing, fillOurs, nothingYet, filledBaseline); }
BENCHMARK(BM_Fill)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

static void addItems(benchmark::State& state, const std::string& path, const std::function<QString(int)>& item,
                     const std::function<QStringList(int)>& texts)
{
    compare(
        state, path,
        [](MSFlexGrid& g) {
            g.setCols(kCols);
            g.setRows(1);
            g.setFormatString(kHeadings);
        },
        [&](MSFlexGrid& g) {
            for (int r = 1; r <= kRows; ++r)
                g.AddItem(item(r));
        },
        [](Baseline& b) {
            b.model.setColumnCount(kCols);
            headings(b.model);
        },
        [&](Baseline& b) { appendBaselineRows(b.model, texts); });
}

static void BM_AddItem(benchmark::State& state) { addItems(state, "AddItem", itemOf, textsOf); }
BENCHMARK(BM_AddItem)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

static void BM_AddItemTextsOnTheClock(benchmark::State& state)
{
    addItems(
        state, "AddItem, texts made on the clock", [](int r) { return rowTexts(r).join(QLatin1Char('\t')); }, rowTexts);
}
BENCHMARK(BM_AddItemTextsOnTheClock)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

static void BM_Banding(benchmark::State& state)
{
    compare(
        state, "banding", filledOurs, [](MSFlexGrid& g) { TeclarMsFlexGrid::ZebrarLinhas(g, kBand); }, filledBaseline,
        [](Baseline& b) {
            const std::vector<double> colours = GridRules::bandColours(1, kRows + 1, kBand);
            for (int r = 1; r <= kRows; ++r) {
                const QBrush brush(GridModel::toColor(quint32(colours[size_t(r - 1)])));
                for (int c = 0; c < kCols; ++c)
                    b.model.item(r, c)->setBackground(brush);
            }
        });
}
BENCHMARK(BM_Banding)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Where each of the baseline's rows stood before the sort.
constexpr int kFilledRow = Qt::UserRole + 1;

static void BM_Sort(benchmark::State& state)
{
    // Qt 6.4 destroys a sorted QStandardItemModel of these rows in minutes:
    // each item looks for its own place among its siblings from where it was
    // first put. The rows are sorted back to that order off the clock, so the
    // model goes as quickly as an unsorted one.
    compare(
        state, "sort", filledOurs, [](MSFlexGrid& g) { g.sortColumns(9, 9, GridRules::SortGenericAscending); },
        [](Baseline& b) {
            fillBaseline(b.model);
            for (int r = 0; r <= kRows; ++r)
                b.model.item(r, 0)->setData(r, kFilledRow);
        },
        [](Baseline& b) { b.model.sort(9); },
        [](Baseline& b) {
            b.model.setSortRole(kFilledRow);
            b.model.sort(0);
        });
}
BENCHMARK(BM_Sort)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

static void BM_Merge(benchmark::State& state)
{
    // Ours merges the number and name columns; the baseline sets a span for
    // each range the same rule finds in the same texts (found before timing).
    QList<QRect> spans;
    compare(
        state, "merging", pairedOurs,
        [](MSFlexGrid& g) {
            g.setMergeCells(4);
            g.setMergeCol(0, true);
            g.setMergeCol(1, true);
            g.updateMerges();
        },
        [&](Baseline& b) {
            pairedBaseline(b);
            GridRules::MergeGrid m;
            m.mode = 4;
            m.rows = kRows + 1;
            m.cols = 4;
            m.fixedRows = 1;
            m.fixedCols = 1;
            m.mergeRow = [](int) { return false; };
            m.mergeCol = [](int c) { return c <= 1; };
            m.text = [&](int r, int c) { return b.model.data(b.model.index(r, c)).toString(); };
            spans = GridRules::mergeSpans(m);
        },
        [&](Baseline& b) {
            for (const QRect& s : spans)
                b.view.setSpan(s.y(), s.x(), s.height(), s.width());
        });
}
BENCHMARK(BM_Merge)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

static void BM_RowHeightMin(benchmark::State& state)
{
    compare(
        state, "RowHeightMin", filledOurs, [](MSFlexGrid& g) { g.setRowHeightMin(300); }, filledBaseline,
        [](Baseline& b) { b.view.verticalHeader()->setDefaultSectionSize(20); });
}
BENCHMARK(BM_RowHeightMin)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

static void BM_HeadingAfterFill(benchmark::State& state)
{
    QImage texture(64, 16, QImage::Format_RGB32);
    texture.fill(QColor(40, 80, 160));
    TeclarMsFlexGrid::DefinirTexturaCabecalho(texture);
    for (auto _ : state) {
        MSFlexGrid g;
        fillOurs(g);
        showView(g);
        report(state, "heading", measure([&] { TeclarMsFlexGrid::PintarCabecalhoGrelha(g); }), {});
    }
    TeclarMsFlexGrid::DefinirTexturaCabecalho({});
}
BENCHMARK(BM_HeadingAfterFill)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    itemOf(1);  // every row's texts and items, made before any clock starts
    std::vector<BenchSupport::Target> targets;
    for (const auto& [path, time, memory] :
         std::vector<std::tuple<std::string, double, double>>{{"fill", 0.5, 0.5},
                                                              {"AddItem", 0.5, 0.5},
                                                              {"AddItem, texts made on the clock", 0, 0},
                                                              {"banding", 0.5, 0.5},
                                                              {"sort", 1, 0},
                                                              {"merging", 1, 1},
                                                              {"RowHeightMin", 0, 0}}) {
        targets.push_back({path + " time", path + " time (base)", time});
        targets.push_back({path + " memory", path + " memory (base)", memory});
    }
    return BenchSupport::run(argc, argv, targets);
}
