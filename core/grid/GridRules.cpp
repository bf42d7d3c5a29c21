/*
 * Works out what a grid shows from plain numbers and cell texts read through callbacks: the order
 * of sorted rows, the row a typed letter leads to, row colours, the heading's scroll position,
 * picture sizes and merged areas. Results come back as values for the caller to apply to its grid.
 * Sorting and compareGeneric() share one path, in which keyOf() turns a text into a Key and
 * compareKeys() ranks two of them. Nothing is remembered between calls, so a repeated search needs
 * the last row passed in again.
 */
#include "core/grid/GridRules.h"

#include "platform/regional/Regional.h"
#include "platform/ui/Twips.h"

#include <algorithm>

namespace GridRules {

namespace {
struct Key {
    std::optional<double> number;
    QString text;
};

int compareKeys(const Key& a, const Key& b, int method)
{
    // Generic order puts numbers before texts: "9", "10", "abc". Any other method compares
    // characters as they are, which puts "10" before "9".
    if (method == SortGenericAscending) {
        if (a.number && b.number)
            return *a.number < *b.number ? -1 : (*a.number > *b.number ? 1 : 0);
        if (a.number != std::nullopt || b.number != std::nullopt)
            return a.number ? -1 : 1;
        const int c = QString::compare(a.text, b.text, Qt::CaseInsensitive);
        // Texts that differ only in case still get a fixed order instead of counting as equal.
        return c ? c : QString::compare(a.text, b.text, Qt::CaseSensitive);
    }
    return QString::compare(a.text, b.text, Qt::CaseSensitive);
}

Key keyOf(const QString& text, int method)
{
    Key k;
    if (method == SortGenericAscending)
        k.number = Regional::parseNumber(text);
    // The text is kept only when there is no number, since compareKeys() never looks at the text
    // of a numeric key.
    if (!k.number)
        k.text = text;
    return k;
}
}  // namespace

int compareGeneric(QStringView a, QStringView b)
{
    return compareKeys(keyOf(a.toString(), SortGenericAscending), keyOf(b.toString(), SortGenericAscending),
                       SortGenericAscending);
}

// Returns the old row numbers in their new order: element i is the row that belongs at firstRow +
// i. Reversed columns are swapped, but a reversed row range gives an empty result.
std::vector<int> sortOrder(int firstRow, int lastRow, int firstCol, int lastCol, int method, const CellText& text)
{
    std::vector<int> order;
    if (lastRow < firstRow)
        return order;
    if (lastCol < firstCol)
        std::swap(firstCol, lastCol);
    const int n = lastRow - firstRow + 1;
    const int width = lastCol - firstCol + 1;
    // Each cell is read and parsed once, not at every comparison.
    std::vector<Key> keys(static_cast<size_t>(n) * width);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < width; ++c)
            keys[static_cast<size_t>(r) * width + c] = keyOf(text(firstRow + r, firstCol + c), method);
    std::vector<int> idx(n);
    for (int i = 0; i < n; ++i)
        idx[i] = i;
    // Columns decide from left to right, and the first difference settles it. Rows equal in all of
    // them keep their present order, because the sort is stable and a tie answers false.
    std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) {
        for (int c = 0; c < width; ++c) {
            const int cmp = compareKeys(keys[size_t(a) * width + c], keys[size_t(b) * width + c], method);
            if (cmp)
                return cmp < 0;
        }
        return false;
    });
    for (int& i : idx)
        i += firstRow;
    return idx;
}

bool typeAheadKey(int keyAscii) { return keyAscii >= 32 && keyAscii <= 122; }

std::optional<int> typeAheadRow(int keyAscii, bool sameKey, int lastRow, int rows, int col, const CellText& text)
{
    if (!typeAheadKey(keyAscii))
        return std::nullopt;
    const QString typed{QChar(keyAscii)};
    // Another letter starts again at row 1, below the heading. The search does not wrap: past the
    // last match it returns none.
    for (int r = sameKey ? lastRow + 1 : 1; r < rows; ++r)
        if (r >= 1 && text(r, col).startsWith(typed, Qt::CaseInsensitive))
            return r;
    return std::nullopt;
}

std::vector<double> bandColours(int firstRow, int rows, double colour, bool startWhite)
{
    std::vector<double> out;
    double current = 0;  // unset
    bool white = !startWhite;
    for (int r = firstRow; r < rows; ++r) {
        // White comes first here because the flag starts false and is flipped before use.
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

// Element 0 belongs to row 1. Groups are alternately painted and left without a colour, and the
// banding carries on from one painted group to the next: groups of 3, 2 and 2 rows give colour,
// White, colour, none, none, White, colour.
std::vector<std::optional<double>> groupColours(int rows, int keyCol, double colour, const CellText& text)
{
    std::vector<std::optional<double>> out;
    QString previous;
    bool on = false;
    double current = 0;
    for (int r = 1; r < rows; ++r) {
        const QString key = text(r, keyCol);
        // The previous key starts empty, so leading rows with an empty key stay unpainted.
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
    // Run identifiers: cells with the same id in a row (across) or column (down) are merged.
    std::vector<int> across(size_t(g.rows) * g.cols), down(size_t(g.rows) * g.cols);
    auto at = [&](std::vector<int>& v, int r, int c) -> int& { return v[size_t(r) * g.cols + c]; };
    int next = 0;
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.cols; ++c) {
            bool joins = c > 0 && g.mergeRow(r) && g.text(r, c) == g.text(r, c - 1);
            // Under restriction two cells join only if the two above them joined as well; row 0
            // has nothing above and is free.
            if (joins && restrictRows && r > 0)
                joins = at(across, r - 1, c) == at(across, r - 1, c - 1);
            at(across, r, c) = joins ? at(across, r, c - 1) : next++;
        }
    for (int c = 0; c < g.cols; ++c)
        for (int r = 0; r < g.rows; ++r) {
            // A run never crosses from the fixed rows into the others, even where the texts are
            // equal.
            bool joins = r > 0 && g.mergeCol(c) && (r < g.fixedRows) == (r - 1 < g.fixedRows)
                         && g.text(r, c) == g.text(r - 1, c);
            if (joins && restrictCols && c > 0)
                joins = at(down, r, c - 1) == at(down, r - 1, c - 1);
            at(down, r, c) = joins ? at(down, r - 1, c) : next++;
        }
    // Across first; a cell merged across is not merged down.
    std::vector<bool> taken(size_t(g.rows) * g.cols, false);
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.cols;) {
            int e = c;
            while (e + 1 < g.cols && at(across, r, e + 1) == at(across, r, c))
                ++e;
            if (e > c) {
                spans << QRect(c, r, e - c + 1, 1);
                for (int k = c; k <= e; ++k)
                    taken[size_t(r) * g.cols + k] = true;
            }
            c = e + 1;
        }
    for (int c = 0; c < g.cols; ++c)
        for (int r = 0; r < g.rows;) {
            int e = r;
            // A cell already taken by a span across ends the run down, so no two spans overlap.
            while (!taken[size_t(r) * g.cols + c] && e + 1 < g.rows && at(down, e + 1, c) == at(down, r, c)
                   && !taken[size_t(e + 1) * g.cols + c])
                ++e;
            if (e > r)
                spans << QRect(c, r, 1, e - r + 1);
            r = e + 1;
        }
    return spans;
}

}  // namespace GridRules
