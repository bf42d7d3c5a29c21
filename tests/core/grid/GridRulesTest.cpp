#include "platform/grid/GridRules.h"
#include "platform/text/PackedRows.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>

using namespace GridRules;

namespace {
// A column of texts as grid rows 1.. (row 0 is the heading).
CellText column(const QStringList& rows)
{
    return [rows](int r, int) { return r >= 1 && r <= rows.size() ? rows[r - 1] : QString(); };
}
}  // namespace

TEST(GridRules, GenericSortComparesNumbersAsNumbers)
{
    const QStringList cells{"100", "abc", "9", "Abd", "10", "1.234,5", "-3", "", "ABC"};
    const auto order = sortOrder(1, cells.size(), 0, 0, SortGenericAscending, column(cells));
    QStringList sorted;
    for (int r : order)
        sorted << cells[r - 1];
    // Texts equal but for case: small letters first.
    EXPECT_EQ(sorted, (QStringList{"-3", "9", "10", "100", "1.234,5", "", "abc", "ABC", "Abd"}));
}

TEST(GridRules, EverySortMethodBothWays)
{
    // Rows 1..9; "9" and "9,0" are the same number, "abc" and "ABC" the same
    // text without regard to case: rows equal to the method keep their order.
    const CellText cells = column({"10", "9", "abc", "Abd", "ABC", "", "-3", "9,0", "b"});
    const struct {
        int method;
        std::vector<int> rows;
    } cases[] = {
        {SortGenericAscending, {7, 2, 8, 1, 6, 3, 5, 4, 9}},
        {SortGenericDescending, {9, 4, 5, 3, 6, 1, 2, 8, 7}},
        {SortNumericAscending, {7, 3, 4, 5, 6, 9, 2, 8, 1}},  // a text counts as 0
        {SortNumericDescending, {1, 2, 8, 3, 4, 5, 6, 9, 7}},
        {SortStringNoCaseAscending, {6, 7, 1, 2, 8, 3, 5, 4, 9}},
        {SortStringNoCaseDescending, {9, 4, 3, 5, 8, 2, 1, 7, 6}},
        {SortStringAscending, {6, 7, 1, 2, 8, 3, 5, 4, 9}},  // "10" < "9" < "abc" < "ABC" < "Abd"
        {SortStringDescending, {9, 4, 5, 3, 8, 2, 1, 7, 6}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sortOrder(1, 9, 0, 0, c.method, cells), c.rows) << c.method;
    for (int method = -1; method <= 10; ++method)
        EXPECT_EQ(isSortMethod(method), method >= 0 && method <= 8) << method;
}

// A column of amounts where some are damaged ("danificado"): its numbers sort
// as numbers by both the generic and the numeric sort, from the texts and
// from a row store alike, and the damaged rows lie together at one end; the
// heading's choice of a sort by value still sees a column of amounts.
TEST(GridRules, DamagedAmountsKeepAColumnOfAmountsSortedByValue)
{
    const QStringList cells{"30,00", DamagedAmount, "100,00", "-2,50", "1.234,50", DamagedAmount, "0,00"};
    const struct {
        int method;
        QStringList sorted;
    } cases[] = {
        {SortGenericAscending, {"-2,50", "0,00", "30,00", "100,00", "1.234,50", DamagedAmount, DamagedAmount}},
        {SortGenericDescending, {DamagedAmount, DamagedAmount, "1.234,50", "100,00", "30,00", "0,00", "-2,50"}},
        {SortNumericAscending, {"-2,50", "0,00", "30,00", "100,00", "1.234,50", DamagedAmount, DamagedAmount}},
        {SortNumericDescending, {DamagedAmount, DamagedAmount, "1.234,50", "100,00", "30,00", "0,00", "-2,50"}},
    };
    PackedRows store;
    store.setCols(1);
    for (const QString& c : cells)
        store.appendRow({c});
    for (const auto& c : cases) {
        QStringList porTexto, porLoja;
        for (const int r : sortOrder(1, int(cells.size()), 0, 0, c.method, column(cells)))
            porTexto << cells[r - 1];
        for (const int r : sortOrder(store, 0, int(cells.size()) - 1, 0, 0, c.method))
            porLoja << cells[r];
        EXPECT_EQ(porTexto, c.sorted) << c.method;
        EXPECT_EQ(porLoja, c.sorted) << c.method;
    }
    EXPECT_TRUE(numericColumn(1, int(cells.size()), 0, column(cells)));
    EXPECT_FALSE(numericColumn(1, 3, 0, column({"30,00", DamagedAmount, "Ana"})));
}

TEST(GridRules, SortBreaksTiesOnTheFollowingColumnsAndKeepsEqualRowsInOrder)
{
    const QList<QStringList> rows{{"2", "b"}, {"1", "z"}, {"2", "a"}, {"1", "z"}};
    const CellText cell = [&](int r, int c) { return rows[r - 1][c]; };
    EXPECT_EQ(sortOrder(1, 4, 0, 1, SortGenericAscending, cell), (std::vector<int>{2, 4, 3, 1}));
    EXPECT_EQ(sortOrder(1, 4, 1, 1, SortGenericAscending, cell), (std::vector<int>{3, 1, 2, 4}));
}

TEST(GridRules, GenericSortOfARowStoreReadsItsCellsAsTheTextsWouldBe)
{
    // Cells read in place: plain ASCII and accented texts alike in their first
    // twelve letters (the accented letter among its own), capitals, digits, an
    // empty cell; and the same cells sorted through their texts.
    const QStringList cells{"abcdefghijklmé",
                            "ABCDEFGHIJKLMZ",
                            "abcdefghijklmz",
                            "abcdefghijklm",
                            "Abcdefghijklmz",
                            "10",
                            "9",
                            "",
                            "1980-05-12",
                            "1980-05-02",
                            "007",
                            "1,5"};
    PackedRows rows;
    rows.setCols(1);
    for (const QString& c : cells)
        rows.appendRow({c});
    const std::vector<int> expected{11, 10, 6, 5, 7, 9, 8, 3, 0, 2, 4, 1};
    EXPECT_EQ(sortOrder(rows, 0, rows.rows() - 1, 0, 0, SortGenericAscending), expected);
    std::vector<int> descending(expected.rbegin(), expected.rend());
    EXPECT_EQ(sortOrder(rows, 0, rows.rows() - 1, 0, 0, SortGenericDescending), descending);
    std::vector<int> viaTexts = sortOrder(1, cells.size(), 0, 0, SortGenericAscending, column(cells));
    for (int& r : viaTexts)
        --r;
    EXPECT_EQ(viaTexts, expected);
}

TEST(GridRules, RowStoreSortOnSeveralColumnsBreaksScatteredTiesBothWays)
{
    // Rows tied on the first column lie apart in the store; the texts of the
    // second column tie where they differ by a trailing NUL only (it counts
    // for nothing), and case tells them apart last; rows 0 and 7 are equal
    // throughout and keep their order.
    const QString nul = QStringLiteral("ab") + QChar(0);
    const QList<QStringList> cells{{"2", "ab", "x"}, {"1", "ab", "y"}, {"2", "AB", "a"}, {"1", "ab", "b"},
                                   {"2", "ab", "a"}, {"1", nul, "c"},  {"1", "Ab", "c"}, {"2", "ab", "x"}};
    PackedRows rows;
    rows.setCols(3);
    for (const QStringList& r : cells)
        rows.appendRow(r);
    const CellText text = [&](int r, int c) { return cells[r][c]; };
    const struct {
        int method;
        std::vector<int> order;
    } cases[] = {
        {SortGenericAscending, {3, 5, 1, 6, 4, 0, 7, 2}},
        {SortGenericDescending, {2, 0, 7, 4, 6, 1, 5, 3}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sortOrder(rows, 0, 7, 0, 2, c.method), c.order) << c.method;
        EXPECT_EQ(sortOrder(0, 7, 0, 2, c.method, text), c.order) << c.method;
    }
}

TEST(GridRules, RowStoreCellsWithSignsOrLettersReadAsNumbersOnlyWhereTheyAre)
{
    // A sign first or last is part of a number; between two digits, or beside
    // a letter, the cell is a text (a dash sorts before a plus).
    const QStringList cells{"5-", "1-2", "x9", "+3", "2", "1+2", "-0,5", "e5"};
    PackedRows rows;
    rows.setCols(1);
    for (const QString& c : cells)
        rows.appendRow({c});
    EXPECT_EQ(sortOrder(rows, 0, 7, 0, 0, SortGenericAscending), (std::vector<int>{0, 6, 4, 3, 1, 5, 7, 2}));
}

TEST(GridRules, RowsAlreadyInOrderOrNearlyStayOrMoveAsAStableSortMovesThem)
{
    // Two columns; rows in order (ties and equal rows among them), out of order
    // at the last pair only, on the second column only, and the same descending.
    const QList<QList<QStringList>> casos{
        {{"1", "a"}, {"1", "a"}, {"1", "b"}, {"2", "A"}, {"10", ""}, {"x", "1"}, {"X", "1"}},
        {{"1", "a"}, {"2", "a"}, {"3", "b"}, {"4", "a"}, {"6", ""}, {"5", "z"}},
        {{"1", "a"}, {"1", "b"}, {"1", "c"}, {"1", "b"}},
        {{"x", "1"}, {"10", "b"}, {"10", "a"}, {"10", "a"}, {"2", "z"}, {"1", "z"}},
        {{"1", "1"}, {"1", "1"}, {"1", "1"}},
    };
    for (const QList<QStringList>& cells : casos)
        for (const int method : {SortGenericAscending, SortGenericDescending}) {
            std::vector<int> expected(size_t(cells.size()));
            std::iota(expected.begin(), expected.end(), 0);
            const int sign = method == SortGenericAscending ? 1 : -1;
            std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
                for (int c = 0; c < 2; ++c)
                    if (const int r = compareGeneric(cells[a][c], cells[b][c]))
                        return sign * r < 0;
                return false;
            });
            PackedRows rows;
            rows.setCols(2);
            for (const QStringList& r : cells)
                rows.appendRow(r);
            const int last = int(cells.size()) - 1;
            EXPECT_EQ(sortOrder(rows, 0, last, 0, 1, method), expected) << cells.front().join('|').toStdString();
            EXPECT_EQ(sortOrder(0, last, 0, 1, method, [&](int r, int c) { return cells[r][c]; }), expected)
                << cells.front().join('|').toStdString();
        }
}

TEST(GridRules, ManyWholeNumbersWithFewValuesSortStablyBothWays)
{
    // 90 rows reading -1, 0, 1, -1, 0, 1, ...: equal numbers keep their rows'
    // order, ascending and descending; a cell "0,5" among them sorts between
    // the 0s and the 1s.
    const auto every3 = [](int from, int to = 90) {
        std::vector<int> r;
        for (int i = from; i < to; i += 3)
            r.push_back(i);
        return r;
    };
    const auto join = [](std::initializer_list<std::vector<int>> parts) {
        std::vector<int> r;
        for (const std::vector<int>& p : parts)
            r.insert(r.end(), p.begin(), p.end());
        return r;
    };
    for (const bool half : {false, true}) {
        PackedRows rows;
        rows.setCols(1);
        const QString values[] = {"-1", "0", "1"};
        for (int i = 0; i < 90; ++i)
            rows.appendRow({values[i % 3]});
        if (half)
            rows.setText(89, 0, u"0,5");
        const std::vector<int> ones = every3(2, half ? 89 : 90);
        const std::vector<int> halves = half ? std::vector<int>{89} : std::vector<int>{};
        EXPECT_EQ(sortOrder(rows, 0, 89, 0, 0, SortGenericAscending), join({every3(0), every3(1), halves, ones}))
            << half;
        EXPECT_EQ(sortOrder(rows, 0, 89, 0, 0, SortGenericDescending), join({ones, halves, every3(1), every3(0)}))
            << half;
    }
}

TEST(GridRules, TypeAheadWalksDownTheMatchesWithoutWrapping)
{
    const CellText names = column({"Maria", "Manuel", "Rui", "Mário", "ana", "Alberto"});
    const int rows = 7;
    // Each press: key, expected row (0 = nothing moves). The window keeps the
    // last key and the row reached.
    const struct {
        char key;
        int row;
    } presses[] = {{'m', 1}, {'m', 2}, {'m', 4}, {'m', 0}, {'A', 5}, {'A', 6}, {'A', 0}, {'r', 3}, {'a', 5}};
    int lastKey = 0, lastRow = 0;
    for (const auto& p : presses) {
        SCOPED_TRACE(p.key);
        const auto row = typeAheadRow(p.key, p.key == lastKey, lastRow, rows, 0, names);
        EXPECT_EQ(row.value_or(0), p.row);
        if (row)
            lastRow = *row;
        lastKey = p.key;
    }
    for (int key : {0xE9 /* é */, int('{'), 13})
        EXPECT_FALSE(typeAheadRow(key, false, 0, rows, 0, names));

    // A name's first letter counts without its accent, typed or pasted as two characters.
    const CellText acentos = column({"Élio", "Ema", "Óscar", "Osvaldo", "O\u0301lga", "Çarina"});
    EXPECT_EQ(typeAheadRow('e', false, 0, 7, 0, acentos), 1);
    EXPECT_EQ(typeAheadRow('o', false, 0, 7, 0, acentos), 3);
    EXPECT_EQ(typeAheadRow('o', true, 4, 7, 0, acentos), 5);
    EXPECT_EQ(typeAheadRow('c', false, 0, 7, 0, acentos), 6);
}

TEST(GridRules, BandingTables)
{
    const double c = 14545136;
    EXPECT_EQ(bandColours(1, 5, c), (std::vector<double>{c, White, c, White}));
    EXPECT_EQ(bandColours(1, 4, 0), (std::vector<double>{White, 0, White}));
    EXPECT_EQ(bandColours(1, 4, c, true), (std::vector<double>{White, c, White}));
    EXPECT_EQ(bandColours(3, 5, c), (std::vector<double>{c, White}));
}

TEST(GridRules, GroupColouringPaintsEveryOtherGroup)
{
    using Row = std::optional<double>;
    const double c = 14545136;
    EXPECT_EQ(groupColours(6, 0, c, column({"A", "A", "B", "C", "C"})),
              (std::vector<Row>{c, White, std::nullopt, c, White}));
    // An empty first key leaves row 1 alone; painting starts at the first key text.
    EXPECT_EQ(groupColours(5, 0, c, column({"", "A", "A", "B"})),
              (std::vector<Row>{std::nullopt, c, White, std::nullopt}));
    // Painted groups continue the alternation across the skipped ones.
    EXPECT_EQ(groupColours(5, 0, c, column({"A", "B", "C", "C"})), (std::vector<Row>{c, std::nullopt, White, c}));
}

TEST(GridRules, HeaderScrollBackAndPictureScaling)
{
    EXPECT_EQ(headerLeftCol({0, 0, 900, 900}, 5), 2);
    EXPECT_EQ(headerLeftCol({0, 500, 900}, 5), 1);
    EXPECT_EQ(headerLeftCol({400, 500, 900}, 5), 0);
    EXPECT_EQ(headerLeftCol({0, 0, 0, 900}, 5), 5);
    const QSizeF s = scaledImageTwips(QSizeF(200, 100), 2.7);
    EXPECT_NEAR(s.width(), 1530.9, 1e-9);
    EXPECT_NEAR(s.height(), 765.45, 1e-9);
}

TEST(GridRules, MergedCells)
{
    // Heading row 0 merges across; columns 0 and 1 merge down.
    const QList<QStringList> cells{
        {"Sócio", "Sócio", "Ano", "Ano"},
        {"1", "Ana", "x", "x"},
        {"1", "Ana", "y", "y"},
        {"2", "Ana", "y", "z"},
    };
    MergeGrid g;
    g.rows = 4;
    g.cols = 4;
    g.fixedRows = 1;
    g.mergeRow = [](int r) { return r == 0; };
    g.mergeCol = [](int c) { return c <= 1; };
    g.text = [&](int r, int c) { return cells[r][c]; };
    g.mode = 1;  // free: "Ana" merges over rows 1 to 3 although the member changes
    EXPECT_EQ(mergeSpans(g), (QList<QRect>{QRect(0, 0, 2, 1), QRect(2, 0, 2, 1), QRect(0, 1, 1, 2), QRect(1, 1, 1, 3)}));
    g.mode = 4;  // restricted: "Ana" merges only while the member number does
    const QList<QRect> restricted{QRect(0, 0, 2, 1), QRect(2, 0, 2, 1), QRect(0, 1, 1, 2), QRect(1, 1, 1, 2)};
    EXPECT_EQ(mergeSpans(g), restricted);
    g.fixedCols = 1;  // the fixed column keeps its heading apart
    EXPECT_EQ(mergeSpans(g), (QList<QRect>{QRect(2, 0, 2, 1), QRect(0, 1, 1, 2), QRect(1, 1, 1, 2)}));
    g.mode = 0;
    EXPECT_TRUE(mergeSpans(g).isEmpty());

    const MergedCells merged(restricted);
    const struct {
        int row, col;
        QRect range;
    } lookups[] = {{0, 0, QRect(0, 0, 2, 1)}, {0, 1, QRect(0, 0, 2, 1)}, {0, 3, QRect(2, 0, 2, 1)},
                   {2, 0, QRect(0, 1, 1, 2)}, {2, 1, QRect(1, 1, 1, 2)}, {3, 1, QRect(1, 3, 1, 1)},
                   {3, 3, QRect(3, 3, 1, 1)}, {1, 2, QRect(2, 1, 1, 1)}};
    for (const auto& l : lookups)
        EXPECT_EQ(merged.rangeAt(l.row, l.col), l.range) << l.row << "," << l.col;
}
