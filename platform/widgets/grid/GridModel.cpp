/*
 * Holds a grid's cells for Qt's views and delays what the views are told, so that filling many
 * cells stays cheap. Texts and colours live in m_cells, while alignments, pictures and fonts sit
 * in hashes keyed by row and column, which must be remapped whenever rows move. Cell changes
 * gather in m_dirty and appended rows in the gap between m_shownRows and rows(); flushChanges()
 * announces both. Every change of shape other than an append flushes first, so the views' picture
 * of the old shape is complete before they hear of the new one.
 */
#include "platform/widgets/grid/GridModel.h"

#include "platform/VbError.h"
#include "platform/grid/GridRules.h"
#include "platform/regional/Regional.h"

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>
#include <QVarLengthArray>

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent)
{
    // No view can be attached yet, so the first 2 by 2 cells are set without signals, and
    // m_shownRows is set by hand to agree.
    m_cells.setCols(2);
    m_cells.setRows(2);
    m_shownRows = 2;
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    if (parent.isValid())
        return 0;
    // Whoever counts the rows sees them all: the views are told first.
    if (m_shownRows != rows() && !m_announcing)
        const_cast<GridModel*>(this)->announceRows();
    return m_shownRows;
}

void GridModel::announceRows()
{
    if (m_shownRows >= rows() || m_announcing)
        return;
    // Views call rowCount() while handling these signals. The flag makes it answer with
    // m_shownRows as it stands instead of starting a second announcement inside the first.
    m_announcing = true;
    // With 2 rows shown and 5 held, rows 2 to 4 are announced as one insertion.
    beginInsertRows({}, m_shownRows, rows() - 1);
    m_shownRows = rows();
    endInsertRows();
    m_announcing = false;
}
int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols(); }

QColor GridModel::toColor(quint32 ole)
{
    // With the top bit set the low byte picks a palette colour: 0x8000000F has low byte 0x0F,
    // which falls to the default, the button colour.
    if (ole & 0x80000000u) {
        const QPalette pal = QGuiApplication::palette();
        switch (ole & 0xFF) {
        case 0x05: return pal.color(QPalette::Base);
        case 0x08: return pal.color(QPalette::Text);
        case 0x0D: return pal.color(QPalette::Highlight);
        case 0x0E: return pal.color(QPalette::HighlightedText);
        case 0x10: return pal.color(QPalette::Dark);
        case 0x12: return pal.color(QPalette::ButtonText);
        default: return pal.color(QPalette::Button);
        }
    }
    // Red is the lowest byte, so 0x0000FF is pure red and 0xFF0000 pure blue.
    return QColor(ole & 0xFF, (ole >> 8) & 0xFF, (ole >> 16) & 0xFF);
}

int GridModel::cellAlignment(int row, int col) const
{
    // The cell's own setting wins, then the column's, and AlignGeneral when neither is set.
    return m_cellAlign.value(key(row, col), colAlignment(col));
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int r = index.row(), c = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return text(r, c);
    case Qt::BackgroundRole: {
        const quint32 colour = backColour(r, c);
        // A cell's own colour wins even in a fixed row or column. An empty result leaves the
        // choice to the view.
        if (colour != PackedRows::NoColour)
            return QBrush(toColor(colour));
        return isFixed(r, c) ? QVariant(QBrush(toColor(m_backFixed))) : QVariant();
    }
    case Qt::ForegroundRole: {
        const quint32 colour = foreColour(r, c);
        return colour != PackedRows::NoColour ? QVariant(QBrush(toColor(colour))) : QVariant();
    }
    case Qt::TextAlignmentRole: {
        int a = cellAlignment(r, c);
        // General alignment becomes 7 (right, centred vertically) for a text that reads as a
        // number and 1 (left, centred vertically) for others.
        if (a == AlignGeneral)
            a = Regional::parseNumber(text(r, c)) ? 7 : 1;
        // The group of three gives the horizontal side and the remainder the vertical one: 5 is in
        // the group 3 to 5, so centre, and 5 % 3 is 2, so bottom.
        const Qt::Alignment h = a <= 2 ? Qt::AlignLeft : (a <= 5 ? Qt::AlignHCenter : Qt::AlignRight);
        const Qt::Alignment v = a % 3 == 0 ? Qt::AlignTop : (a % 3 == 1 ? Qt::AlignVCenter : Qt::AlignBottom);
        return int(h | v);
    }
    case PictureRole: {
        const QPixmap p = cellPicture(r, c);
        return p.isNull() ? QVariant() : QVariant(p);
    }
    case FixedRole:
        return isFixed(r, c);
    case BoldRole:
        return cellBold(r, c);
    case FontSizeRole: return cellFontSize(r, c);
    default:
        return {};
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Fixed cells stay enabled but cannot be selected. No cell is marked editable, so views open
    // no editor of their own.
    return isFixed(index.row(), index.column()) ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void GridModel::setRows(int n)
{
    n = std::max(0, n);
    // Appended rows must be announced before the shape changes, or the row numbers given below
    // would not match what the views know.
    flushChanges();
    if (n == rows())
        return;
    if (n < rows()) {
        beginRemoveRows({}, n, rows() - 1);
        m_cells.setRows(n);
        m_shownRows = n;
        // The upper half of a key is its row. Settings of removed rows are dropped here, so that
        // rows added later under the same numbers do not inherit them.
        m_cellAlign.removeIf([n](const auto& it) { return int(it.key() >> 32) >= n; });
        m_pictures.removeIf([n](const auto& it) { return int(it.key() >> 32) >= n; });
        m_fonts.removeIf([n](const auto& it) { return int(it.key() >> 32) >= n; });
        endRemoveRows();
    } else {
        beginInsertRows({}, rows(), n - 1);
        m_cells.setRows(n);
        m_shownRows = n;
        endInsertRows();
    }
}

void GridModel::replaceRowsFrom(int first, PackedRows&& rows)
{
    first = std::clamp(first, 0, this->rows());
    // Cutting the grid down to `first` rows also drops the old rows' alignments, pictures and
    // fonts, so the new rows start with none.
    setRows(first);
    if (rows.rows() == 0)
        return;
    flushChanges();
    beginInsertRows({}, first, first + rows.rows() - 1);
    m_cells.replaceFrom(first, std::move(rows));
    m_shownRows = this->rows();
    endInsertRows();
}

void GridModel::setCols(int n)
{
    n = std::max(0, n);
    flushChanges();
    if (n == cols())
        return;
    if (n < cols()) {
        beginRemoveColumns({}, n, cols() - 1);
        m_cells.setCols(n);
        endRemoveColumns();
    } else {
        beginInsertColumns({}, cols(), n - 1);
        m_cells.setCols(n);
        endInsertColumns();
    }
}

void GridModel::setFixedRows(int n)
{
    // A count beyond the grid is cut to it: 5 on a grid of 3 rows fixes 3. All cells are then
    // announced, since the fixed background and the selectable flag depend on this count.
    m_fixedRows = std::clamp(n, 0, std::max(0, rows()));
    emitAllChanged();
}

void GridModel::setFixedCols(int n)
{
    m_fixedCols = std::clamp(n, 0, std::max(0, cols()));
    emitAllChanged();
}

void GridModel::changed(int top, int left, int bottom, int right)
{
    // Keeps one bounding rectangle: changes in row 1, column 1 and row 4, column 2 become rows 1
    // to 4 of columns 1 to 2, with the untouched cells between them.
    m_dirty |= QRect(QPoint(left, top), QPoint(right, bottom));
    postFlush();
}

void GridModel::postFlush()
{
    // One queued call serves all changes made before control returns to the event loop.
    if (!m_flushPosted) {
        m_flushPosted = true;
        QMetaObject::invokeMethod(this, &GridModel::flushChanges, Qt::QueuedConnection);
    }
}

void GridModel::flushChanges()
{
    // Cleared also when a change of shape calls this directly. The queued call still comes later
    // and finds nothing to do unless new changes have gathered.
    m_flushPosted = false;
    // New rows come first, because dataChanged may name only rows the views already know.
    announceRows();
    const QRect r = m_dirty & QRect(0, 0, cols(), rows());
    // Emptied before the signal, so a change made by a receiver starts a new range and is not
    // wiped out.
    m_dirty = QRect();
    if (!r.isEmpty())
        emit dataChanged(index(r.top(), r.left()), index(r.bottom(), r.right()));
}

void GridModel::emitAllChanged()
{
    if (rows() > 0 && cols() > 0)
        changed(0, 0, rows() - 1, cols() - 1);
}

void GridModel::setText(int row, int col, const QString& text)
{
    if (row < 0 || row >= rows() || col < 0 || col >= cols())
        return;
    m_cells.setText(row, col, text);
    cellChanged(row, col);
}

void GridModel::setRowTexts(int row, const QStringList& texts)
{
    if (row < 0 || row >= rows() || cols() == 0)
        return;
    m_cells.setRowTexts(row, texts);
    changed(row, 0, row, cols() - 1);
}

void GridModel::insertRowAt(int at, const QStringList& texts)
{
    // These views point into `texts`, which outlives the call.
    const QVarLengthArray<QStringView, 16> views(texts.cbegin(), texts.cend());
    insertRowAt(at, views);
}

void GridModel::insertRowAt(int at, std::span<const QStringView> texts)
{
    at = std::clamp(at, 0, rows());
    if (at == rows()) {
        // A new last row moves no other row's alignment, picture or font, and
        // is told to the views with the rows added after it.
        m_cells.appendRowViews(texts);
        postFlush();
        return;
    }
    flushChanges();
    // From here to endInsertRows() the cells, the three hashes and m_shownRows must all come to
    // agree, since receivers of the closing signal read them.
    beginInsertRows({}, at, at);
    m_cells.insertRows(at, 1);
    QStringList owned;
    for (const QStringView t : texts)
        owned << t.toString();
    m_cells.setRowTexts(at, owned);
    // Inserting at 2 leaves row 1 alone and moves row 2 to 3.
    const auto newRowOf = [at](int r) { return r < at ? r : r + 1; };
    remapRows(m_cellAlign, newRowOf);
    remapRows(m_pictures, newRowOf);
    remapRows(m_fonts, newRowOf);
    // Set before endInsertRows(), whose receivers ask rowCount(); a difference there would
    // announce the same row again.
    m_shownRows = rows();
    endInsertRows();
}

void GridModel::removeRowAt(int row)
{
    if (row < 0 || row >= rows())
        return;
    flushChanges();
    beginRemoveRows({}, row, row);
    m_cells.removeRows(row, 1);
    m_shownRows = rows();
    // Removing row 2 keeps row 1, moves 3 to 2 and gives row 2 itself -1, which remapRows() takes
    // as dropped.
    const auto newRowOf = [row](int r) { return r < row ? r : (r == row ? -1 : r - 1); };
    remapRows(m_cellAlign, newRowOf);
    remapRows(m_pictures, newRowOf);
    remapRows(m_fonts, newRowOf);
    endRemoveRows();
}

// The size of the grid, its fixed rows and columns and the column alignments stay.
void GridModel::clearCells()
{
    m_cells.clearTexts();
    m_cells.clearColours();
    m_cellAlign.clear();
    m_pictures.clear();
    m_fonts.clear();
    emitAllChanged();
}

void GridModel::setBackColour(int row, int col, quint32 colour)
{
    m_cells.setBackColour(row, col, colour);
    cellChanged(row, col);
}

void GridModel::setForeColour(int row, int col, quint32 colour)
{
    m_cells.setForeColour(row, col, colour);
    cellChanged(row, col);
}

void GridModel::setRowBackColour(int row, int firstCol, int lastCol, quint32 colour)
{
    // The column range is cut to the grid: -1 to 9 in a grid of 4 columns paints 0 to 3. A range
    // that ends up reversed paints nothing.
    firstCol = std::max(0, firstCol);
    lastCol = std::min(cols() - 1, lastCol);
    if (row < 0 || row >= rows() || firstCol > lastCol)
        return;
    for (int c = firstCol; c <= lastCol; ++c)
        m_cells.setBackColour(row, c, colour);
    changed(row, firstCol, row, lastCol);
}

void GridModel::setCellAlignment(int row, int col, int alignment)
{
    // Storing AlignGeneral is not the same as having no entry: it overrides the column's alignment
    // for this cell.
    m_cellAlign.insert(key(row, col), alignment);
    cellChanged(row, col);
}

void GridModel::setColAlignment(int col, int alignment)
{
    // Kept even for a column the grid does not have yet, to apply once it is added; only the
    // announcement needs the column to exist.
    m_colAlign.insert(col, alignment);
    if (rows() > 0 && col >= 0 && col < cols())
        changed(0, col, rows() - 1, col);
}

void GridModel::setCellPicture(int row, int col, const QPixmap& picture)
{
    // A null picture removes the entry, so m_pictures holds only cells that have one.
    if (picture.isNull())
        m_pictures.remove(key(row, col));
    else
        m_pictures.insert(key(row, col), picture);
    cellChanged(row, col);
}

void GridModel::setCellBold(int row, int col, bool bold)
{
    // Starts from the cell's present font, so changing the weight keeps the size.
    CellFont font = m_fonts.value(key(row, col));
    font.bold = bold;
    setCellFont(row, col, font);
}

void GridModel::setCellFontSize(int row, int col, double points)
{
    CellFont font = m_fonts.value(key(row, col));
    font.size = std::max(0.0, points);
    setCellFont(row, col, font);
}

void GridModel::setCellFont(int row, int col, const CellFont& font)
{
    // A plain font reads the same as no entry, and dropping it keeps the hash small for
    // remapRows().
    if (font.isPlain())
        m_fonts.remove(key(row, col));
    else
        m_fonts.insert(key(row, col), font);
    cellChanged(row, col);
}

template <class T, class NewRowOf> void GridModel::remapRows(QHash<quint64, T>& h, NewRowOf newRowOf)
{
    // Cost by the cells that carry the setting, not by the rows: appending a
    // row to a grid with a painted heading moves nothing.
    const auto moves = [&](quint64 k) { return newRowOf(int(k >> 32)) != int(k >> 32); };
    if (std::none_of(h.keyBegin(), h.keyEnd(), moves))
        return;
    // Built apart from the old hash because rows may trade places: moving row 1 to 2 in place
    // would overwrite row 2's setting before it had moved. No two kept rows may be given the same
    // new number.
    QHash<quint64, T> out;
    for (auto it = h.cbegin(); it != h.cend(); ++it) {
        const int to = newRowOf(int(it.key() >> 32));
        if (to >= 0)
            out.insert(key(to, int(it.key() & 0xFFFFFFFFu)), it.value());
    }
    h = std::move(out);
}

void GridModel::sortRows(int firstRow, int lastRow, int firstCol, int lastCol, int method)
{
    // Checked before the range, so an unknown method raises the error even when there is nothing
    // to sort.
    if (!GridRules::isSortMethod(method))
        throw VbError(VbErrors::InvalidPropertyValue, QStringLiteral("Invalid property value"));
    firstRow = std::max(0, firstRow);
    lastRow = std::min(rows() - 1, lastRow);
    if (method == GridRules::SortNone || lastRow <= firstRow || cols() == 0)
        return;
    firstCol = std::clamp(firstCol, 0, cols() - 1);
    lastCol = std::clamp(lastCol, 0, cols() - 1);
    // The views must know all rows before the layout signals, as the new order may cover rows only
    // just appended.
    flushChanges();
    const std::vector<int> order = GridRules::sortOrder(m_cells, firstRow, lastRow, firstCol, lastCol, method);
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Starts with each row mapped to itself, so rows outside the sorted range stay where they are.
    std::vector<int> newRowOf(rows());
    for (int r = 0; r < rows(); ++r)
        newRowOf[r] = r;
    // order[i] is the old row that goes to firstRow + i: with firstRow 1 and the order 3, 1, 2,
    // old row 3 becomes 1, row 1 becomes 2 and row 2 becomes 3.
    for (size_t i = 0; i < order.size(); ++i)
        newRowOf[order[i]] = firstRow + int(i);
    m_cells.reorder(firstRow, order);
    const auto moved = [&](int r) { return newRowOf[r]; };
    remapRows(m_cellAlign, moved);
    remapRows(m_pictures, moved);
    remapRows(m_fonts, moved);
    // Persistent indexes, which views use for the selection and the current cell, are moved too,
    // so they follow their rows' contents and not the old positions.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    for (const QModelIndex& i : from)
        to << index(newRowOf[i.row()], i.column());
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
