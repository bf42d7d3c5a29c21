#include "platform/grid/GridRules.h"

#include "platform/regional/Regional.h"
#include "platform/text/PackedRows.h"
#include "platform/text/TextOrder.h"
#include "platform/ui/Twips.h"

#include <algorithm>
#include <cmath>

namespace GridRules {

namespace {
enum class SortKind { Generic, Numeric, NoCase, Text };

SortKind kindOf(int method)
{
    switch (method) {
    case SortGenericAscending:
    case SortGenericDescending: return SortKind::Generic;
    case SortNumericAscending:
    case SortNumericDescending: return SortKind::Numeric;
    case SortStringNoCaseAscending:
    case SortStringNoCaseDescending: return SortKind::NoCase;
    default: return SortKind::Text;
    }
}

bool descending(int method) { return method % 2 == 0; }

// Texts equal but for case stay together and are told apart last (so a
// text and its exact repeats are neighbours), except where case is not to count.
Qt::CaseSensitivity caseOf(SortKind kind) { return kind == SortKind::NoCase ? Qt::CaseInsensitive : Qt::CaseSensitive; }

// A cell as it is compared: a number, or a text in the program's text order.
struct Cell {
    std::optional<double> number;
    QString text;
};

Cell cellOf(const QString& text, SortKind kind)
{
    switch (kind) {
    case SortKind::Generic:
        if (const std::optional<double> n = Regional::parseNumber(text))
            return {n, {}};
        return {std::nullopt, text};
    case SortKind::Numeric:
        if (text == DamagedAmount)
            return {std::nullopt, text};
        return {Regional::parseNumber(text).value_or(0), {}};
    case SortKind::NoCase:
    case SortKind::Text: return {std::nullopt, text};
    }
    return {};
}

// The generic cell of a row store's UTF-8 bytes. Digits alone (member
// numbers, day numbers) read at once; what the full reading of a number turns
// down at once (a letter, a sign between two digits as in "yyyy-mm-dd") is
// not read.
Cell genericCellOf(QByteArrayView bytes)
{
    bool ascii = true, digits = !bytes.isEmpty() && bytes.size() <= 15;
    for (const char c : bytes) {
        ascii = ascii && quint8(c) < 0x80;
        digits = digits && c >= '0' && c <= '9';
    }
    if (digits) {  // as the full reading gives it
        qint64 v = 0;
        for (const char c : bytes)
            v = v * 10 + (c - '0');
        return {double(v), {}};
    }
    if (!ascii)
        return cellOf(QString::fromUtf8(bytes), SortKind::Generic);
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    bool noNumber = false;
    for (qsizetype i = 0; i < bytes.size() && !noNumber; ++i) {
        const char c = bytes[i], lowered = char(c | 0x20);
        noNumber = (lowered >= 'a' && lowered <= 'z') || ((c == '-' || c == '+') && i > 0 && i + 1 < bytes.size() &&
                                                          digit(bytes[i - 1]) && digit(bytes[i + 1]));
    }
    const QString text = QString::fromLatin1(bytes);
    if (noNumber)
        return {std::nullopt, text};
    return cellOf(text, SortKind::Generic);
}

int compareNumbers(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }

// Numbers before texts, each in its own order.
int compareCells(const Cell& a, const Cell& b, SortKind kind)
{
    if (a.number && b.number)
        return compareNumbers(*a.number, *b.number);
    if (a.number || b.number)
        return a.number ? -1 : 1;
    return TextOrder::compare(a.text, b.text, caseOf(kind));
}

// The part of a cell that the sort compares, at its row's place in the order:
// a number, or the text's key in the text order, made once for the row.
struct Entry {
    double number;
    int row;
    bool isNumber;
};

// Entries first..last in order when every one is a whole number within a
// small range (ages, years, codes): counted by value, which keeps equal
// entries in their order as the merge sort would, at a fraction of its cost.
// False, leaving them as they were, for any other entries.
template <class It> bool countingSort(It first, It last, int sign, std::vector<int>& counts, std::vector<Entry>& spare)
{
    const qsizetype n = last - first;
    if (n < 64 || !first->isNumber)
        return false;
    double low = first->number, high = first->number;
    for (It i = first; i != last; ++i) {
        if (!i->isNumber || !std::isfinite(i->number) || i->number != std::floor(i->number))
            return false;
        low = std::min(low, i->number);
        high = std::max(high, i->number);
    }
    if (high - low > double(std::max<qsizetype>(n, 1024)))
        return false;
    counts.assign(size_t(high - low) + 2, 0);
    // Ascending counts from the lowest value, descending from the highest.
    const auto bucket = [&](double v) { return size_t(sign > 0 ? v - low : high - v); };
    for (It i = first; i != last; ++i)
        ++counts[bucket(i->number) + 1];
    for (size_t b = 1; b < counts.size(); ++b)
        counts[b] += counts[b - 1];
    spare.resize(size_t(n));
    for (It i = first; i != last; ++i)
        spare[size_t(counts[bucket(i->number)]++)] = *i;
    std::copy(spare.begin(), spare.end(), first);
    return true;
}

// Whether rows 0..n-1 are in order on columns 0..width-1 already (a listing
// read in the order it sorts on, a second sort on columns that follow the
// first's): the stable sort would leave them as they are, which one pass over
// neighbours tells. Rows out of order are most often found at the first rows.
// `same(a, b, col)` may tell at once that two cells hold the same text, equal
// under every method.
template <class CellAt, class Same> bool inOrder(int n, int width, SortKind kind, int sign, CellAt cellAt, Same same)
{
    for (int row = 1; row < n; ++row)
        for (int col = 0; col < width; ++col) {
            if (same(row - 1, row, col))
                continue;
            const int c = sign * compareCells(cellAt(row - 1, col), cellAt(row, col), kind);
            if (c > 0)
                return false;
            if (c < 0)
                break;
        }
    return true;
}

// Rows 0..n-1 sorted column by column: the rows sorted on the first column,
// then each run of rows equal on it sorted on the next, and so on. A cell is
// read only when its row ties on every column before it, so sorting 100,000
// rows on ten columns reads few cells beyond the first two; a text's key in
// the text order is made once for its row.
template <class CellAt, class Same>
std::vector<int> sortRuns(int n, int width, SortKind kind, int sign, CellAt cellAt, Same same)
{
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        order[size_t(i)] = i;
    if (inOrder(n, width, kind, sign, cellAt, same))
        return order;
    const Qt::CaseSensitivity cs = caseOf(kind);
    // Each row's key of the column being sorted, for a text.
    std::vector<std::optional<QCollatorSortKey>> keys(static_cast<size_t>(n));
    std::vector<Entry> entries(static_cast<size_t>(n)), spare;
    std::vector<int> counts;
    std::vector<int> place(static_cast<size_t>(n), -1);  // by row: its place in a run still tied
    struct Run {
        int begin, end;
    };
    std::vector<Run> runs{{0, n}}, next;
    const auto cmp = [&](const Entry& a, const Entry& b) {
        if (a.isNumber != b.isNumber)
            return a.isNumber ? -1 : 1;
        if (a.isNumber)
            return compareNumbers(a.number, b.number);
        return keys[size_t(a.row)]->compare(*keys[size_t(b.row)]);
    };
    for (int col = 0; col < width && !runs.empty(); ++col) {
        // The cells of the rows still tied, read in the rows' order: after the
        // first column a run's rows lie scattered over the whole listing, and
        // reading their cells run by run would jump about the memory.
        for (const Run& run : runs)
            for (int i = run.begin; i < run.end; ++i)
                place[size_t(order[size_t(i)])] = i;
        for (int row = 0; row < n; ++row) {
            int& at = place[size_t(row)];
            if (at < 0)
                continue;
            const Cell c = cellAt(row, col);
            entries[size_t(at)] = {c.number.value_or(0), row, c.number.has_value()};
            if (c.number)
                keys[size_t(row)].reset();
            else
                keys[size_t(row)] = TextOrder::key(c.text, cs);
            at = -1;
        }
        next.clear();
        for (const Run& run : runs) {
            const auto first = entries.begin() + run.begin, last = entries.begin() + run.end;
            const auto before = [&](const Entry& a, const Entry& b) { return sign * cmp(a, b) < 0; };
            if (run.end - run.begin <= 8) {
                // A few rows tied (equal numbers, one date): moved into place
                // one by one, without the merge sort's buffer.
                for (auto i = first + 1; i != last; ++i) {
                    const Entry entry = *i;
                    auto j = i;
                    for (; j != first && before(entry, *(j - 1)); --j)
                        *j = *(j - 1);
                    *j = entry;
                }
            } else if (!countingSort(first, last, sign, counts, spare)) {
                std::stable_sort(first, last, before);
            }
            for (int i = run.begin; i < run.end; ++i)
                order[size_t(i)] = entries[size_t(i)].row;
            for (int i = run.begin; i < run.end;) {
                int j = i + 1;
                while (j < run.end && cmp(entries[size_t(i)], entries[size_t(j)]) == 0)
                    ++j;
                if (j - i > 1)
                    next.push_back({i, j});
                i = j;
            }
        }
        std::swap(runs, next);
    }
    return order;
}

}  // namespace

bool numericColumn(int firstRow, int lastRow, int col, const CellText& text)
{
    for (int r = firstRow; r <= lastRow; ++r) {
        const QString t = text(r, col);
        if (t != DamagedAmount && !Regional::parseNumber(t))
            return false;
    }
    return true;
}

bool isSortMethod(int method) { return method >= SortNone && method <= SortStringDescending; }

int compareGeneric(QStringView a, QStringView b)
{
    return compareCells(cellOf(a.toString(), SortKind::Generic), cellOf(b.toString(), SortKind::Generic),
                        SortKind::Generic);
}

std::vector<int> sortOrder(int firstRow, int lastRow, int firstCol, int lastCol, int method, const CellText& text)
{
    if (lastRow < firstRow)
        return {};
    if (lastCol < firstCol)
        std::swap(firstCol, lastCol);
    const SortKind kind = kindOf(method);
    std::vector<int> order = sortRuns(
        lastRow - firstRow + 1, lastCol - firstCol + 1, kind, descending(method) ? -1 : 1,
        [&](int row, int col) { return cellOf(text(firstRow + row, firstCol + col), kind); },
        [](int, int, int) { return false; });
    for (int& i : order)
        i += firstRow;
    return order;
}

std::vector<int> sortOrder(const PackedRows& rows, int firstRow, int lastRow, int firstCol, int lastCol, int method)
{
    const SortKind kind = kindOf(method);
    if (kind != SortKind::Generic)
        return sortOrder(firstRow, lastRow, firstCol, lastCol, method,
                         [&rows](int row, int col) { return rows.text(row, col); });
    if (lastRow < firstRow)
        return {};
    if (lastCol < firstCol)
        std::swap(firstCol, lastCol);
    std::vector<int> order = sortRuns(
        lastRow - firstRow + 1, lastCol - firstCol + 1, kind, descending(method) ? -1 : 1,
        [&](int row, int col) { return genericCellOf(rows.cell(firstRow + row, firstCol + col)); },
        [&](int a, int b, int col) {
            return rows.cell(firstRow + a, firstCol + col) == rows.cell(firstRow + b, firstCol + col);
        });
    for (int& i : order)
        i += firstRow;
    return order;
}

bool typeAheadKey(int keyAscii) { return keyAscii >= 32 && keyAscii <= 122; }

std::optional<int> typeAheadRow(int keyAscii, bool sameKey, int lastRow, int rows, int col, const CellText& text)
{
    if (!typeAheadKey(keyAscii))
        return std::nullopt;
    const QChar typed(keyAscii);
    for (int r = sameKey ? lastRow + 1 : 1; r < rows; ++r)
        if (r >= 1 && TextOrder::startsWithLetter(text(r, col), typed))
            return r;
    return std::nullopt;
}

std::vector<double> bandColours(int firstRow, int rows, double colour, bool startWhite)
{
    std::vector<double> out;
    double current = 0;  // unset
    bool white = !startWhite;
    for (int r = firstRow; r < rows; ++r) {
        if (startWhite) {
            white = !white;
            out.push_back(white ? White : colour);
        } else {
            current = current == colour ? White : colour;
            out.push_back(current);
        }
    }
    return out;
}

std::vector<std::optional<double>> groupColours(int rows, int keyCol, double colour, const CellText& text)
{
    std::vector<std::optional<double>> out;
    QString previous;
    bool on = false;
    double current = 0;
    for (int r = 1; r < rows; ++r) {
        const QString key = text(r, keyCol);
        if (key != previous)
            on = !on;
        if (on) {
            current = current == colour ? White : colour;
            out.push_back(current);
        } else {
            out.push_back(std::nullopt);
        }
        previous = key;
    }
    return out;
}

int headerLeftCol(const QList<int>& colWidths, int currentLeftCol)
{
    for (int c = 0; c < 3 && c < colWidths.size(); ++c)
        if (colWidths[c] > 0)
            return c;
    return currentLeftCol;
}

QSizeF scaledImageTwips(QSizeF source, double widthCm)
{
    const double w = Twips::fromCentimetres(widthCm);
    return {w, source.width() > 0 ? w * source.height() / source.width() : 0.0};
}

QList<QRect> mergeSpans(const MergeGrid& g)
{
    QList<QRect> spans;
    if (g.mode <= 0 || g.rows <= 0 || g.cols <= 0)
        return spans;
    const bool restrictRows = g.mode == 2 || g.mode == 4;
    const bool restrictCols = g.mode == 3 || g.mode == 4;
    // One bit a cell: it joins the cell to its left (across), the cell above (down).
    const size_t cells = size_t(g.rows) * g.cols;
    std::vector<bool> left(cells), up(cells);
    auto at = [&](int r, int c) { return size_t(r) * g.cols + c; };
    for (int r = 0; r < g.rows; ++r) {
        if (!g.mergeRow(r))
            continue;
        for (int c = 1; c < g.cols; ++c)
            left[at(r, c)] = (c < g.fixedCols) == (c - 1 < g.fixedCols) && (!restrictRows || r == 0 || left[at(r - 1, c)])
                             && g.text(r, c) == g.text(r, c - 1);
    }
    for (int c = 0; c < g.cols; ++c) {
        if (!g.mergeCol(c))
            continue;
        for (int r = 1; r < g.rows; ++r)
            up[at(r, c)] = (r < g.fixedRows) == (r - 1 < g.fixedRows) && (!restrictCols || c == 0 || up[at(r, c - 1)])
                           && g.text(r, c) == g.text(r - 1, c);
    }
    // Across first; a cell merged across is not merged down.
    auto across = [&](int r, int c) { return left[at(r, c)] || (c + 1 < g.cols && left[at(r, c + 1)]); };
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.cols;) {
            int e = c;
            while (e + 1 < g.cols && left[at(r, e + 1)])
                ++e;
            if (e > c)
                spans << QRect(c, r, e - c + 1, 1);
            c = e + 1;
        }
    for (int c = 0; c < g.cols; ++c)
        for (int r = 0; r < g.rows;) {
            int e = r;
            if (!across(r, c))
                while (e + 1 < g.rows && up[at(e + 1, c)] && !across(e + 1, c))
                    ++e;
            if (e > r)
                spans << QRect(c, r, 1, e - r + 1);
            r = e + 1;
        }
    return spans;
}

MergedCells::MergedCells(const QList<QRect>& spans)
{
    for (const QRect& s : spans)
        (s.height() == 1 ? m_across : m_down).push_back(s);
    std::sort(m_across.begin(), m_across.end(),
              [](const QRect& a, const QRect& b) { return std::pair(a.y(), a.x()) < std::pair(b.y(), b.x()); });
    std::sort(m_down.begin(), m_down.end(),
              [](const QRect& a, const QRect& b) { return std::pair(a.x(), a.y()) < std::pair(b.x(), b.y()); });
}

QRect MergedCells::rangeAt(int row, int col) const
{
    // The last range starting at or before the cell, in each list.
    auto it = std::upper_bound(m_across.begin(), m_across.end(), std::pair(row, col),
                               [](const std::pair<int, int>& k, const QRect& s) { return k < std::pair(s.y(), s.x()); });
    if (it != m_across.begin() && std::prev(it)->contains(col, row))
        return *std::prev(it);
    it = std::upper_bound(m_down.begin(), m_down.end(), std::pair(col, row),
                          [](const std::pair<int, int>& k, const QRect& s) { return k < std::pair(s.x(), s.y()); });
    if (it != m_down.begin() && std::prev(it)->contains(col, row))
        return *std::prev(it);
    return QRect(col, row, 1, 1);
}

}  // namespace GridRules
