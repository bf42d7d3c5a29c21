#pragma once
// The rules behind the grids, free of widgets: the generic sort, type-ahead,
// row banding and grouping, merged cells, the header scroll-back and picture
// scaling. Cells are reached through an accessor text(row, column).
#include <QList>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class PackedRows;

namespace GridRules {

using CellText = std::function<QString(int row, int col)>;

// What a cell holds in place of an amount that is damaged (a balance that
// cannot be known, a stored amount that is no number). A column of amounts
// holding it is still a column of amounts: the generic and numeric sorts keep
// its numbers in their order as numbers and its damaged rows together at the
// end (at the start, descending).
inline const QString DamagedAmount = QStringLiteral("danificado");

// Whether every cell of `col` in rows firstRow..lastRow reads as a number or
// is a damaged amount: a column to sort by value.
bool numericColumn(int firstRow, int lastRow, int col, const CellText& text);

// Sort methods of the grid, each ascending then descending:
// generic: two texts that both read as numbers compare as numbers, otherwise as
//   texts in the text order (TextOrder), where case tells apart only texts
//   otherwise equal (small letters first); numbers come before texts;
// numeric: every text by its value, a text that is no number counting as 0
//   (a damaged amount sorts after every number);
// text without regard to case (texts equal but for case keep their order);
// text, case-sensitive: the text order as the generic sort has it.
// 0 sorts nothing; any other number is no method.
enum SortMethod {
    SortNone = 0,
    SortGenericAscending = 1,
    SortGenericDescending = 2,
    SortNumericAscending = 3,
    SortNumericDescending = 4,
    SortStringNoCaseAscending = 5,
    SortStringNoCaseDescending = 6,
    SortStringAscending = 7,
    SortStringDescending = 8,
};
bool isSortMethod(int method);

// Two cells as the generic sort compares them.
int compareGeneric(QStringView a, QStringView b);

// The order of rows first..last sorted on columns firstCol..lastCol in turn;
// rows that compare equal keep their order, descending too. Returns the old row
// numbers in the new order. The method must be one of the above.
std::vector<int> sortOrder(int firstRow, int lastRow, int firstCol, int lastCol, int method, const CellText& text);
// The same over a row store's cells, read in place where they are digits.
std::vector<int> sortOrder(const PackedRows& rows, int firstRow, int lastRow, int firstCol, int lastCol, int method);

// Type-ahead: the row that a key press selects, or nothing: the next whose
// text begins with the letter typed, case and accents aside as the text order
// counts letters ("o" reaches "Óscar"). Only codes 32 to 122 act. With the
// same key as last time the search starts after the last row reached,
// otherwise at row 1; no wrap-around.
bool typeAheadKey(int keyAscii);
std::optional<int> typeAheadRow(int keyAscii, bool sameKey, int lastRow, int rows, int col, const CellText& text);

// Row colours for rows firstRow..rows-1 (index 0 = firstRow): the rows
// alternate colour, white, colour, ... where a current colour that starts unset
// (0) flips between white and the colour, so colour 0 starts with white.
// `startWhite` starts with white instead. White is 16777215.
constexpr double White = 16777215.0;
std::vector<double> bandColours(int firstRow, int rows, double colour, bool startWhite = false);

// Group colouring on a key column: rows 1..rows-1, nothing for a row left as
// it was. Every other group of equal key texts is painted, its rows flipping
// between the colour and white.
std::vector<std::optional<double>> groupColours(int rows, int keyCol, double colour, const CellText& text);

// After the header painting the first shown column becomes the leftmost visible
// of columns 0 to 2 (the widths of hidden columns are 0); unchanged otherwise.
int headerLeftCol(const QList<int>& colWidths, int currentLeftCol);

// A picture shown at `widthCm` centimetres, height kept in proportion (twips).
QSizeF scaledImageTwips(QSizeF source, double widthCm);

// Merged cells. Modes: 0 never, 1 free, 2 restricted on rows, 3 restricted on
// columns, 4 restricted on both. Equal neighbours merge across a row marked in
// `mergeRow` and down a column marked in `mergeCol`; restricted on rows, two
// cells of a row merge only when the cells above them are merged too;
// restricted on columns, two cells of a column merge only when the cells to
// their left are. Fixed cells never merge with scrollable ones: fixed rows not
// down into the data rows, fixed columns not across into the others. Returns
// the spans (x column, y row, width columns, height rows) of two cells or
// more: first those across, by row and column, then those down, by column and
// row.
struct MergeGrid {
    int mode = 0;
    int rows = 0;
    int cols = 0;
    int fixedRows = 0;
    int fixedCols = 0;
    std::function<bool(int)> mergeRow;
    std::function<bool(int)> mergeCol;
    CellText text;
};
QList<QRect> mergeSpans(const MergeGrid& grid);

// The merged ranges of a grid found by cell, 16 bytes a range (a listing of
// 100,000 rows merges tens of thousands of them).
class MergedCells {
public:
    MergedCells() = default;
    // Spans as mergeSpans gives them: one row high or one column wide.
    explicit MergedCells(const QList<QRect>& spans);
    bool isEmpty() const { return m_across.empty() && m_down.empty(); }
    // The range holding the cell (x column, y row); the cell alone when unmerged.
    QRect rangeAt(int row, int col) const;

private:
    std::vector<QRect> m_across;  // by row, then left column
    std::vector<QRect> m_down;    // by column, then top row
};

}  // namespace GridRules
