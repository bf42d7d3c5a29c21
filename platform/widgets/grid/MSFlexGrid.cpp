#include "platform/widgets/grid/MSFlexGrid.h"

#include "platform/VbError.h"
#include "platform/grid/GridRules.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Twips.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVarLengthArray>

namespace {

// Growing the grid beyond the memory available is the grid's error 30006.
template <class F> void growing(F&& f)
{
    try {
        f();
    } catch (const std::bad_alloc&) {
        throw VbError(30006, QStringLiteral("Unable to Allocate Memory For FlexGrid"));
    }
}

// Draws a cell the way the grid shows it: fill, picture from the top-left
// corner, the text clipped to the cell, then its grid lines on the right and
// bottom edges. A merged cell draws its part of the range: the range's text
// laid over the whole range, no line inside it, the selection when the current
// cell lies in it. The current cell gets a dotted frame while the grid has the
// focus and FocusRect is not 0.
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(MSFlexGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect r = option.rect;
        const int row = index.row(), col = index.column();
        const QRect range = m_grid->mergedRange(row, col);
        const QModelIndex first = index.siblingAtRow(range.top()).siblingAtColumn(range.left());
        QRect area = r;
        const auto* view = qobject_cast<const QTableView*>(option.widget);
        if (range.size() != QSize(1, 1) && view)
            area = view->visualRect(first) | view->visualRect(index.siblingAtRow(range.bottom()).siblingAtColumn(range.right()));
        const QModelIndex current = m_grid->currentIndex();
        const bool fixed = index.data(GridModel::FixedRole).toBool();
        const bool inRange = current.isValid() && range.contains(current.column(), current.row());
        const bool selected = !fixed && (range.size() == QSize(1, 1) ? bool(option.state & QStyle::State_Selected) : inRange);
        p->save();
        p->setClipRect(r);
        const QVariant bg = index.data(Qt::BackgroundRole);
        const QPalette& pal = option.palette;
        p->fillRect(r, selected ? pal.color(QPalette::Highlight)
                                : (bg.isValid() ? bg.value<QBrush>() : pal.brush(QPalette::Base)));
        const QVariant pic = index.data(GridModel::PictureRole);
        if (pic.isValid())
            p->drawPixmap(r.topLeft(), pic.value<QPixmap>());
        const QVariant fg = first.data(Qt::ForegroundRole);
        p->setPen(selected ? pal.color(QPalette::HighlightedText)
                           : (fg.isValid() ? fg.value<QBrush>().color() : pal.color(QPalette::Text)));
        QFont font = option.font;
        if (first.data(GridModel::BoldRole).toBool())
            font.setBold(true);
        if (const double size = first.data(GridModel::FontSizeRole).toDouble(); size > 0)
            font.setPointSizeF(size);
        p->setFont(font);
        const int align = first.data(Qt::TextAlignmentRole).toInt();
        // With the view's word wrap on, a text breaks at its line breaks and wraps at
        // blanks within the cell; otherwise it is one line cut at the cell's edge.
        const int lines = m_grid->wordWrap() ? int(Qt::TextWordWrap) : int(Qt::TextSingleLine);
        p->drawText(area.adjusted(3, 1, -3, -1), align | lines, first.data().toString());
        const int gridHint = option.widget ? option.widget->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, option.widget) : 0;
        p->setPen(QColor::fromRgba(static_cast<QRgb>(gridHint)));
        if (col >= range.right())
            p->drawLine(r.topRight(), r.bottomRight());
        if (row >= range.bottom())
            p->drawLine(r.bottomLeft(), r.bottomRight());
        if (!fixed && inRange && m_grid->hasFocus() && m_grid->FocusRect() != 0) {
            p->setPen(QPen(pal.color(QPalette::Text), 1, Qt::DotLine));
            p->drawRect(area.adjusted(0, 0, -1, -1));
        }
        p->restore();
    }

private:
    MSFlexGrid* m_grid;
};

// A header of this view, never seen: its size is the band the fixed rows (or
// columns) take, so that the table lays its viewport out beside them and
// scrolls over the data cells only. The fixed views lie over it.
class FixedBand : public QHeaderView {
public:
    using QHeaderView::QHeaderView;
    void setBand(int pixels) { m_band = pixels; }
    QSize sizeHint() const override { return orientation() == Qt::Horizontal ? QSize(0, m_band) : QSize(m_band, 0); }

protected:
    void paintEvent(QPaintEvent*) override {}

private:
    int m_band = 0;
};

// A view of the fixed cells: it never follows the current cell; the grid moves it
// with its own scrolling, along one axis at most.
class FixedView : public QTableView {
public:
    using QTableView::QTableView;
    void scrollTo(const QModelIndex&, ScrollHint) override {}
};

}  // namespace

MSFlexGrid::MSFlexGrid(QWidget* parent) : QTableView(parent), m_model(new GridModel(this))
{
    setHorizontalHeader(new FixedBand(Qt::Horizontal, this));
    setVerticalHeader(new FixedBand(Qt::Vertical, this));
    setCornerButtonEnabled(false);
    setModel(m_model);
    setItemDelegate(new CellDelegate(this));
    setShowGrid(false);  // the delegate draws the lines, leaving merged ranges whole
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(defaultRowPixels());
    horizontalHeader()->setDefaultSectionSize(Twips::toPixels(960));
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setTabKeyNavigation(false);
    setWordWrap(false);
    viewport()->setMouseTracking(true);

    m_frozenRows = makeFrozen();
    m_frozenCols = makeFrozen();
    m_frozenCorner = makeFrozen();
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_frozenRows->horizontalScrollBar(), &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_frozenCols->verticalScrollBar(), &QScrollBar::setValue);
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this] { scheduleMerges(); });
    // Rows or columns added or taken within the fixed band move the hidden ones
    // (and may change the band); elsewhere the views follow by themselves.
    const auto changedAt = [this](Qt::Orientation o, int first, int added) {
        int& hidden = o == Qt::Vertical ? m_hiddenRows : m_hiddenCols;
        if (first > std::max(o == Qt::Vertical ? FixedRows() : FixedCols(), hidden))
            return;
        hidden += added;
        applyFixedSections();
        placeFrozen();
    };
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this, changedAt](const QModelIndex&, int first, int last) {
        changedAt(Qt::Vertical, first, last - first + 1);
        scheduleMerges();
    });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this, changedAt](const QModelIndex&, int first) {
        changedAt(Qt::Vertical, first, 0);
        scheduleMerges();
    });
    connect(m_model, &QAbstractItemModel::columnsInserted, this, [changedAt](const QModelIndex&, int first, int last) {
        changedAt(Qt::Horizontal, first, last - first + 1);
    });
    connect(m_model, &QAbstractItemModel::columnsRemoved, this,
            [changedAt](const QModelIndex&, int first) { changedAt(Qt::Horizontal, first, 0); });
    connect(m_model, &QAbstractItemModel::layoutChanged, this, [this] { scheduleMerges(); });
    applyFixedSections();
}

QTableView* MSFlexGrid::makeFrozen()
{
    auto* v = new FixedView(this);
    v->setModel(m_model);
    v->setItemDelegate(itemDelegate());
    v->setShowGrid(false);
    v->horizontalHeader()->hide();
    v->verticalHeader()->hide();
    v->horizontalHeader()->setMinimumSectionSize(0);
    v->verticalHeader()->setMinimumSectionSize(0);
    v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    v->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    v->horizontalHeader()->setDefaultSectionSize(horizontalHeader()->defaultSectionSize());
    v->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    v->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    v->setAutoScroll(false);
    v->setFocusPolicy(Qt::NoFocus);
    v->setFrameShape(QFrame::NoFrame);
    v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionMode(QAbstractItemView::NoSelection);
    v->setWordWrap(false);
    v->viewport()->installEventFilter(this);
    v->viewport()->setMouseTracking(true);
    v->hide();
    return v;
}

QList<QTableView*> MSFlexGrid::views() const { return {const_cast<MSFlexGrid*>(this), m_frozenRows, m_frozenCols, m_frozenCorner}; }

const QTableView* MSFlexGrid::viewOfRow(int row) const
{
    m_model->announceRows();
    return row < FixedRows() ? m_frozenRows : this;
}
const QTableView* MSFlexGrid::viewOfCol(int col) const { return col < FixedCols() ? m_frozenCols : this; }

void MSFlexGrid::applyFixedSections()
{
    m_model->announceRows();
    // This view and the fixed column hide the fixed rows; this view and the
    // heading strip the fixed columns. A row changing sides takes its height along.
    const int fixedRows = FixedRows(), fixedCols = FixedCols();
    for (int r = 0; r < std::min(Rows(), std::max(fixedRows, m_hiddenRows)); ++r) {
        const bool hide = r < fixedRows;
        if (isRowHidden(r) == hide)
            continue;
        if (hide) {
            for (QTableView* v : {m_frozenRows, m_frozenCorner})
                v->setRowHeight(r, rowHeight(r));
        }
        for (QTableView* v : {static_cast<QTableView*>(this), m_frozenCols}) {
            v->setRowHidden(r, hide);
            if (!hide)
                v->setRowHeight(r, m_frozenRows->rowHeight(r));
        }
    }
    for (int c = 0; c < std::min(Cols(), std::max(fixedCols, m_hiddenCols)); ++c) {
        const bool hide = c < fixedCols;
        for (QTableView* v : {static_cast<QTableView*>(this), m_frozenRows})
            if (v->isColumnHidden(c) != hide)
                v->setColumnHidden(c, hide);
    }
    m_hiddenRows = std::min(Rows(), fixedRows);
    m_hiddenCols = std::min(Cols(), fixedCols);
}

void MSFlexGrid::placeFrozen()
{
    if (!m_frozenCorner)
        return;
    m_model->announceRows();
    int h = 0, w = 0;
    for (int r = 0; r < std::min(Rows(), FixedRows()); ++r)
        h += m_frozenRows->rowHeight(r);
    for (int c = 0; c < std::min(Cols(), FixedCols()); ++c)
        w += m_frozenCols->columnWidth(c);
    const QRect inner = contentsRect();
    static_cast<FixedBand*>(horizontalHeader())->setBand(std::min(h, inner.height()));
    static_cast<FixedBand*>(verticalHeader())->setBand(std::min(w, inner.width()));
    // The table lays out its viewport beside the bands, then its scroll ranges.
    QTableView::updateGeometries();
    const QRect top = horizontalHeader()->geometry(), left = verticalHeader()->geometry();
    m_frozenRows->setVisible(h > 0);
    m_frozenCols->setVisible(w > 0);
    m_frozenCorner->setVisible(h > 0 && w > 0);
    m_frozenRows->setGeometry(top);
    m_frozenCols->setGeometry(left);
    m_frozenCorner->setGeometry(left.x(), top.y(), left.width(), top.height());
    for (QTableView* v : {m_frozenRows, m_frozenCols, m_frozenCorner})
        v->raise();
    m_frozenRows->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    m_frozenCols->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void MSFlexGrid::updateGeometries() { placeFrozen(); }

int MSFlexGrid::defaultRowPixels() const
{
    return std::max(Twips::toPixels(m_rowHeightMin), fontMetrics().height() + 4);
}

void MSFlexGrid::syncCurrent()
{
    // The highlighted cell is the current cell, also after a sort or a resize.
    if (m_row < FixedRows() || m_row >= Rows() || m_col < FixedCols() || m_col >= Cols())
        return;
    const QModelIndex i = m_model->index(m_row, m_col);
    if (currentIndex() != i)
        setCurrentIndex(i);
}

void MSFlexGrid::setRows(int n)
{
    growing([&] { m_model->setRows(n); });
    rowsChanged(n);
}

void MSFlexGrid::replaceRowsFrom(int first, PackedRows&& rows)
{
    growing([&] { m_model->replaceRowsFrom(first, std::move(rows)); });
    rowsChanged(m_model->rows());
}

void MSFlexGrid::rowsChanged(int n)
{
    if (m_model->fixedRows() > n)
        m_model->setFixedRows(n);
    m_row = std::min(m_row, std::max(0, n - 1));
    applyFixedSections();
    placeFrozen();
    syncCurrent();
}

void MSFlexGrid::setCols(int n)
{
    growing([&] { m_model->setCols(n); });
    if (m_model->fixedCols() > n)
        m_model->setFixedCols(n);
    m_col = std::min(m_col, std::max(0, n - 1));
    m_colSel = std::min(m_colSel, std::max(0, n - 1));
    for (int c = 0; c < n; ++c)
        if (m_colWidths.contains(c))
            setColWidth(c, m_colWidths.value(c));
    applyFixedSections();
    placeFrozen();
    syncCurrent();
}

void MSFlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    growing([&] { m_model->setText(row, col, text); });
}

void MSFlexGrid::setFixedRows(int n)
{
    m_model->setFixedRows(n);
    applyFixedSections();
    placeFrozen();
    syncCurrent();
}

void MSFlexGrid::setFixedCols(int n)
{
    m_model->setFixedCols(n);
    applyFixedSections();
    placeFrozen();
    syncCurrent();
}

void MSFlexGrid::setRow(int row)
{
    if (row < 0 || row >= Rows())
        return;
    m_row = row;
    if (row >= FixedRows() && m_col >= FixedCols())
        setCurrentIndex(m_model->index(row, m_col));
}

void MSFlexGrid::setCol(int col)
{
    if (col < 0 || col >= Cols())
        return;
    m_col = col;
    m_colSel = col;
    if (m_row >= FixedRows() && col >= FixedCols())
        setCurrentIndex(m_model->index(m_row, col));
}

void MSFlexGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid() && (current.row() != m_row || current.column() != m_col)) {
        m_row = current.row();
        m_col = current.column();
        m_colSel = m_col;
        emit RowColChange();
    }
    if (!m_merged.isEmpty())
        viewport()->update();  // a merged range shows the current cell as a whole
}

int MSFlexGrid::TopRow() const
{
    // The first data row shown below the fixed rows.
    return std::min(Rows() - 1, FixedRows() + verticalScrollBar()->value());
}

void MSFlexGrid::setTopRow(int row)
{
    m_model->announceRows();
    executeDelayedItemsLayout();  // the scroll range covers rows added just now
    verticalScrollBar()->setValue(std::max(0, row - FixedRows()));
}

int MSFlexGrid::LeftCol() const
{
    // The first scrollable column shown: hidden (zero-width) columns are passed over.
    int c = FixedCols() + horizontalScrollBar()->value();
    while (c < Cols() - 1 && columnWidth(c) <= 0)
        ++c;
    return std::min(Cols() - 1, c);
}

void MSFlexGrid::setLeftCol(int col)
{
    // Columns before the first non-hidden one do not count as scroll steps.
    executeDelayedItemsLayout();
    horizontalScrollBar()->setValue(std::max(0, col - FixedCols()));
}

bool MSFlexGrid::RowIsVisible(int row) const
{
    if (row < FixedRows())
        return true;
    m_model->announceRows();
    const int y = rowViewportPosition(row);
    return y >= 0 && y < viewport()->height() && rowHeight(row) > 0;
}

bool MSFlexGrid::ColIsVisible(int col) const
{
    if (col < 0 || col >= Cols() || viewOfCol(col)->columnWidth(col) <= 0)
        return false;
    if (col < FixedCols())
        return true;
    const int x = columnViewportPosition(col);
    return x >= 0 && x < viewport()->width();
}

quint32 MSFlexGrid::CellBackColor() const
{
    const quint32 c = m_model->backColour(m_row, m_col);
    return c == PackedRows::NoColour ? 0 : c;
}

quint32 MSFlexGrid::CellForeColor() const
{
    const quint32 c = m_model->foreColour(m_row, m_col);
    return c == PackedRows::NoColour ? 0 : c;
}

double MSFlexGrid::CellFontSize() const
{
    const double own = m_model->cellFontSize(m_row, m_col);
    return own > 0 ? own : font().pointSizeF();
}

double MSFlexGrid::CellWidth() const { return ColWidth(m_col); }
double MSFlexGrid::CellHeight() const { return RowHeight(m_row); }

double MSFlexGrid::ColWidth(int col) const { return Twips::fromPixels(viewOfCol(col)->columnWidth(col)); }

void MSFlexGrid::setColWidth(int col, double twips)
{
    if (col < 0 || col >= Cols())
        return;
    if (twips < 0)
        m_colWidths.remove(col);
    else
        m_colWidths.insert(col, twips);
    const int px = twips < 0 ? horizontalHeader()->defaultSectionSize() : Twips::toPixels(twips);
    for (QTableView* v : views())
        v->setColumnWidth(col, px);
    placeFrozen();
}

double MSFlexGrid::RowHeight(int row) const { return Twips::fromPixels(viewOfRow(row)->rowHeight(row)); }

void MSFlexGrid::setRowHeight(int row, double twips)
{
    if (row < 0 || row >= Rows())
        return;
    m_model->announceRows();
    const int px = std::max(Twips::toPixels(twips), Twips::toPixels(m_rowHeightMin));
    // A data row is shown by this view and the fixed column only.
    for (QTableView* v : views())
        if (row < FixedRows() || v == this || v == m_frozenCols)
            v->QTableView::setRowHeight(row, px);
    placeFrozen();
}

void MSFlexGrid::setRowHeightMin(double twips)
{
    m_rowHeightMin = std::max(0.0, twips);
    // Each view resizes its own rows once: no view follows another row by row.
    for (QTableView* v : views())
        v->verticalHeader()->setDefaultSectionSize(defaultRowPixels());
    placeFrozen();
}

void MSFlexGrid::setFocusRect(int v)
{
    m_focusRect = v;
    viewport()->update();
}

void MSFlexGrid::setFormatString(const QString& format)
{
    m_format = format;
    const QString headings = format.section(QLatin1Char(';'), 0, 0);
    const QStringList cols = headings.split(QLatin1Char('|'));
    setCols(std::max(Cols(), int(cols.size())));
    for (int c = 0; c < cols.size(); ++c) {
        QString h = cols[c];
        int align = GridModel::AlignGeneral;
        if (h.startsWith(QLatin1Char('<')))
            align = 1;
        else if (h.startsWith(QLatin1Char('^')))
            align = 4;
        else if (h.startsWith(QLatin1Char('>')))
            align = 7;
        if (align != GridModel::AlignGeneral)
            h.remove(0, 1);
        setColAlignment(c, align);
        if (Rows() > 0)
            setTextMatrix(0, c, h);
    }
    const QString rowHeads = format.section(QLatin1Char(';'), 1);
    if (!rowHeads.isEmpty() && Cols() > 0) {
        const QStringList rows = rowHeads.split(QLatin1Char('|'));
        for (int r = 1; r < rows.size(); ++r) {
            if (r >= Rows())
                setRows(r + 1);
            setTextMatrix(r, 0, rows[r]);
        }
    }
}

void MSFlexGrid::setMergeCells(int mode)
{
    m_mergeMode = mode;
    scheduleMerges();
}

void MSFlexGrid::setMergeCol(int col, bool on)
{
    if (on)
        m_mergeCols.insert(col);
    else
        m_mergeCols.remove(col);
    scheduleMerges();
}

void MSFlexGrid::setMergeRow(int row, bool on)
{
    if (on)
        m_mergeRows.insert(row);
    else
        m_mergeRows.remove(row);
    scheduleMerges();
}

void MSFlexGrid::scheduleMerges()
{
    if (m_mergesPending || (m_mergeMode == 0 && m_merged.isEmpty()))
        return;
    m_mergesPending = true;
    // Many cells change in a row while a window fills the grid: merge once after.
    QTimer::singleShot(0, this, [this] {
        if (m_mergesPending)
            updateMerges();
    });
}

void MSFlexGrid::updateMerges()
{
    m_mergesPending = false;
    GridRules::MergeGrid g;
    g.mode = m_mergeMode;
    g.rows = Rows();
    g.cols = Cols();
    g.fixedRows = FixedRows();
    g.fixedCols = FixedCols();
    g.mergeRow = [this](int r) { return m_mergeRows.contains(r); };
    g.mergeCol = [this](int c) { return m_mergeCols.contains(c); };
    g.text = [this](int r, int c) { return TextMatrix(r, c); };
    m_merged = GridRules::MergedCells(GridRules::mergeSpans(g));
    for (QTableView* v : views())
        v->viewport()->update();
}

void MSFlexGrid::sortColumns(int firstCol, int lastCol, int method)
{
    m_model->sortRows(FixedRows(), Rows() - 1, firstCol, lastCol, method);
    syncCurrent();  // the current cell stays where it was, over the sorted rows
}

void MSFlexGrid::Clear() { m_model->clearCells(); }

void MSFlexGrid::AddItem(const QString& item, int index)
{
    // The parts are views of the item: a grid filled by AddItem makes no string per cell.
    QVarLengthArray<QStringView, 16> cells;
    for (const QStringView part : QStringView(item).tokenize(u'\t'))
        cells.push_back(part);
    growing([&] { m_model->insertRowAt(index < 0 ? Rows() : index, cells); });
}

void MSFlexGrid::RemoveItem(int index) { m_model->removeRowAt(index); }

void MSFlexGrid::keyPressEvent(QKeyEvent* e)
{
    const qint16 pressed = KeyCodes::fromQtKey(e->key(), e->modifiers());
    qint16 code = pressed;
    emit KeyDown(code, KeyCodes::shiftState(e->modifiers()));
    if (pressed != 0 && code == 0)
        return;
    const QString t = e->text();
    if (!t.isEmpty() && t.at(0).unicode() >= 32 && t.at(0).unicode() < 256) {
        qint16 ascii = static_cast<qint16>(t.at(0).unicode());
        emit KeyPress(ascii);
        return;  // characters do not edit the grid
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        qint16 ascii = 13;
        emit KeyPress(ascii);
        return;
    }
    syncCurrent();  // the first key moves from Row, Col
    QTableView::keyPressEvent(e);
}

void MSFlexGrid::keyReleaseEvent(QKeyEvent* e)
{
    if (!e->isAutoRepeat()) {
        qint16 code = KeyCodes::fromQtKey(e->key(), e->modifiers());
        emit KeyUp(code, KeyCodes::shiftState(e->modifiers()));
    }
    QTableView::keyReleaseEvent(e);
}

QModelIndex MSFlexGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // The fixed cells are hidden from this view, so the table's own moves stay
    // on the data cells. A page moves by the data rows shown whole and scrolls
    // as far, so the current cell keeps its place on screen.
    const bool back = action == MoveUp || action == MovePageUp || action == MoveLeft || action == MovePrevious
                      || action == MoveEnd;
    m_model->announceRows();
    QModelIndex to;
    if ((action == MovePageUp || action == MovePageDown) && currentIndex().isValid()) {
        int page = 0;
        for (int r = TopRow(), y = 0; r < Rows() && (y += rowHeight(r)) <= viewport()->height(); ++r)
            ++page;
        page = std::max(1, page) * (back ? -1 : 1);
        to = m_model->index(std::clamp(m_row + page, FixedRows(), Rows() - 1), m_col);
        setTopRow(TopRow() + page);
    } else {
        to = QTableView::moveCursor(action, modifiers);
    }
    if (!to.isValid())
        return to;
    // A column of width 0 or a row of height 0 is passed over the way the key
    // goes; where none is left the cell stays.
    int row = to.row(), col = to.column();
    while (row >= FixedRows() && row < Rows() && rowHeight(row) == 0)
        row += back ? -1 : 1;
    while (col >= FixedCols() && col < Cols() && columnWidth(col) == 0)
        col += back ? -1 : 1;
    if (row < FixedRows() || row >= Rows() || col < FixedCols() || col >= Cols())
        return currentIndex();
    return m_model->index(row, col);
}

void MSFlexGrid::trackMouse(QTableView* view, QPoint pos)
{
    const int r = view->rowAt(pos.y());
    const int c = view->columnAt(pos.x());
    m_mouseRow = r < 0 ? Rows() - 1 : r;
    m_mouseCol = c < 0 ? Cols() - 1 : c;
}

namespace {
qint16 buttonOf(const QMouseEvent* e) { return KeyCodes::mouseButtons(e->button()); }
qint16 shiftOf(const QMouseEvent* e) { return KeyCodes::shiftState(e->modifiers()); }
}  // namespace

bool MSFlexGrid::handleMouse(QTableView* view, QEvent* event)
{
    auto* e = static_cast<QMouseEvent*>(event);
    const QPoint pos = e->position().toPoint();
    trackMouse(view, pos);
    const QPoint inGrid = view->viewport()->mapTo(this, pos);
    const float x = float(Twips::fromPixels(inGrid.x())), y = float(Twips::fromPixels(inGrid.y()));
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        emit MouseDown(buttonOf(e), shiftOf(e), x, y);
        return false;
    case QEvent::MouseButtonRelease:
        emit MouseUp(buttonOf(e), shiftOf(e), x, y);
        if (e->button() == Qt::LeftButton)
            emit Click();
        return false;
    case QEvent::MouseButtonDblClick:
        emit DblClick();
        return false;
    case QEvent::MouseMove:
        emit MouseMove(KeyCodes::mouseButtons(e->buttons()), shiftOf(e), x, y);
        return false;
    default:
        return false;
    }
}

void MSFlexGrid::mousePressEvent(QMouseEvent* e)
{
    QTableView::mousePressEvent(e);
    handleMouse(this, e);
}

void MSFlexGrid::mouseReleaseEvent(QMouseEvent* e)
{
    QTableView::mouseReleaseEvent(e);
    handleMouse(this, e);
}

void MSFlexGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTableView::mouseDoubleClickEvent(e);
    handleMouse(this, e);
}

void MSFlexGrid::mouseMoveEvent(QMouseEvent* e)
{
    QTableView::mouseMoveEvent(e);
    handleMouse(this, e);
}

bool MSFlexGrid::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Paint)
        m_model->announceRows();
    return QTableView::viewportEvent(event);
}

bool MSFlexGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint)
        m_model->announceRows();  // a fixed view paints all its rows
    for (QTableView* v : {m_frozenRows, m_frozenCols, m_frozenCorner})
        if (v && watched == v->viewport()) {
            switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick: {
                // A fixed column's data row is chosen as in the main view (and
                // raises RowColChange as there).
                auto* e = static_cast<QMouseEvent*>(event);
                const QModelIndex i = v->indexAt(e->position().toPoint());
                if (event->type() == QEvent::MouseButtonPress && i.isValid() && i.row() >= FixedRows())
                    setCurrentIndex(m_model->index(i.row(), std::max(m_col, FixedCols())));
                handleMouse(v, event);
                setFocus();
                return true;
            }
            case QEvent::MouseMove:
                handleMouse(v, event);
                return false;
            case QEvent::Wheel:
                QCoreApplication::sendEvent(viewport(), event);
                return true;
            default:
                break;
            }
        }
    return QTableView::eventFilter(watched, event);
}
