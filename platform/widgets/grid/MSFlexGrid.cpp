#include "platform/widgets/grid/MSFlexGrid.h"

#include "core/grid/GridRules.h"
#include "platform/VbError.h"
#include "platform/ui/Twips.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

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
// corner, then the text, clipped to the cell; selection in the highlight colours.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect r = option.rect;
        const bool fixed = index.data(GridModel::FixedRole).toBool();
        const bool selected = !fixed && (option.state & QStyle::State_Selected);
        p->save();
        p->setClipRect(r);
        const QVariant bg = index.data(Qt::BackgroundRole);
        const QPalette& pal = option.palette;
        p->fillRect(r, selected ? pal.color(QPalette::Highlight)
                                : (bg.isValid() ? bg.value<QBrush>() : pal.brush(QPalette::Base)));
        const QVariant pic = index.data(GridModel::PictureRole);
        if (pic.isValid())
            p->drawPixmap(r.topLeft(), pic.value<QPixmap>());
        const QVariant fg = index.data(Qt::ForegroundRole);
        p->setPen(selected ? pal.color(QPalette::HighlightedText)
                           : (fg.isValid() ? fg.value<QBrush>().color() : pal.color(QPalette::Text)));
        p->setFont(option.font);
        const int align = index.data(Qt::TextAlignmentRole).toInt();
        p->drawText(r.adjusted(3, 1, -3, -1), align | Qt::TextSingleLine, index.data().toString());
        if ((option.state & QStyle::State_HasFocus) && !fixed) {
            QPen pen(pal.color(QPalette::Text), 1, Qt::DotLine);
            p->setPen(pen);
            p->drawRect(r.adjusted(0, 0, -1, -1));
        }
        p->restore();
    }
};

}  // namespace

MSFlexGrid::MSFlexGrid(QWidget* parent) : QTableView(parent), m_model(new GridModel(this))
{
    setModel(m_model);
    setItemDelegate(new CellDelegate(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(defaultRowPixels());
    horizontalHeader()->setDefaultSectionSize(Twips::toPixels(960));
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    viewport()->setMouseTracking(true);

    m_frozenRows = makeFrozen();
    m_frozenCols = makeFrozen();
    m_frozenCorner = makeFrozen();
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_frozenRows->horizontalScrollBar(), &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_frozenCols->verticalScrollBar(), &QScrollBar::setValue);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        for (QTableView* v : {m_frozenRows, m_frozenCols, m_frozenCorner})
            v->setColumnWidth(col, size);
        placeFrozen();
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int row, int, int size) {
        for (QTableView* v : {m_frozenRows, m_frozenCols, m_frozenCorner})
            v->setRowHeight(row, size);
        placeFrozen();
    });
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this] { scheduleMerges(); });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        applyRowHeights(first, last);
        scheduleMerges();
    });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] { scheduleMerges(); });
    connect(m_model, &QAbstractItemModel::layoutChanged, this, [this] { scheduleMerges(); });
    placeFrozen();
}

QTableView* MSFlexGrid::makeFrozen()
{
    auto* v = new QTableView(this);
    v->setModel(m_model);
    v->setSelectionModel(selectionModel());
    v->setItemDelegate(itemDelegate());
    v->horizontalHeader()->hide();
    v->verticalHeader()->hide();
    v->horizontalHeader()->setMinimumSectionSize(0);
    v->verticalHeader()->setMinimumSectionSize(0);
    v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    v->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    v->horizontalHeader()->setDefaultSectionSize(horizontalHeader()->defaultSectionSize());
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

void MSFlexGrid::placeFrozen()
{
    if (!m_frozenCorner)
        return;
    int h = 0, w = 0;
    for (int r = 0; r < FixedRows(); ++r)
        h += rowHeight(r);
    for (int c = 0; c < FixedCols(); ++c)
        w += columnWidth(c);
    const QRect vp = viewport()->geometry();
    h = std::min(h, vp.height());
    w = std::min(w, vp.width());
    m_frozenRows->setVisible(h > 0);
    m_frozenCols->setVisible(w > 0);
    m_frozenCorner->setVisible(h > 0 && w > 0);
    m_frozenRows->setGeometry(vp.x(), vp.y(), vp.width(), h);
    m_frozenCols->setGeometry(vp.x(), vp.y(), w, vp.height());
    m_frozenCorner->setGeometry(vp.x(), vp.y(), w, h);
    m_frozenRows->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    m_frozenCols->verticalScrollBar()->setValue(verticalScrollBar()->value());
    m_frozenCols->raise();
    m_frozenRows->raise();
    m_frozenCorner->raise();
}

void MSFlexGrid::updateGeometries()
{
    QTableView::updateGeometries();
    placeFrozen();
}

void MSFlexGrid::resizeEvent(QResizeEvent* e)
{
    QTableView::resizeEvent(e);
    placeFrozen();
}

int MSFlexGrid::defaultRowPixels() const
{
    return std::max(Twips::toPixels(m_rowHeightMin), fontMetrics().height() + 4);
}

void MSFlexGrid::applyRowHeights(int, int) { placeFrozen(); }

void MSFlexGrid::setRows(int n)
{
    growing([&] { m_model->setRows(n); });
    if (m_model->fixedRows() > n)
        m_model->setFixedRows(n);
    m_row = std::min(m_row, std::max(0, n - 1));
    placeFrozen();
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
    placeFrozen();
}

void MSFlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    growing([&] { m_model->setText(row, col, text); });
}

void MSFlexGrid::setFixedRows(int n)
{
    m_model->setFixedRows(n);
    placeFrozen();
}

void MSFlexGrid::setFixedCols(int n)
{
    m_model->setFixedCols(n);
    placeFrozen();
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
}

int MSFlexGrid::TopRow() const
{
    // The first data row shown below the fixed rows.
    return std::min(Rows() - 1, FixedRows() + verticalScrollBar()->value());
}

void MSFlexGrid::setTopRow(int row)
{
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
    horizontalScrollBar()->setValue(std::max(0, col - FixedCols()));
}

bool MSFlexGrid::RowIsVisible(int row) const
{
    if (row < FixedRows())
        return true;
    const int y = rowViewportPosition(row);
    return y >= 0 && y < viewport()->height() && rowHeight(row) > 0;
}

bool MSFlexGrid::ColIsVisible(int col) const
{
    if (columnWidth(col) <= 0)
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

double MSFlexGrid::CellWidth() const { return Twips::fromPixels(columnWidth(m_col)); }
double MSFlexGrid::CellHeight() const { return Twips::fromPixels(rowHeight(m_row)); }

double MSFlexGrid::ColWidth(int col) const { return Twips::fromPixels(columnWidth(col)); }

void MSFlexGrid::setColWidth(int col, double twips)
{
    if (col < 0 || col >= Cols())
        return;
    if (twips < 0) {
        m_colWidths.remove(col);
        setColumnWidth(col, horizontalHeader()->defaultSectionSize());
    } else {
        m_colWidths.insert(col, twips);
        setColumnWidth(col, Twips::toPixels(twips));
    }
}

double MSFlexGrid::RowHeight(int row) const { return Twips::fromPixels(rowHeight(row)); }

void MSFlexGrid::setRowHeight(int row, double twips)
{
    if (row < 0 || row >= Rows())
        return;
    QTableView::setRowHeight(row, std::max(Twips::toPixels(twips), Twips::toPixels(m_rowHeightMin)));
}

void MSFlexGrid::setRowHeightMin(double twips)
{
    m_rowHeightMin = std::max(0.0, twips);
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
    if (m_mergesPending || (m_mergeMode == 0 && !m_hasSpans))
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
    g.mergeRow = [this](int r) { return m_mergeRows.contains(r); };
    g.mergeCol = [this](int c) { return m_mergeCols.contains(c); };
    g.text = [this](int r, int c) { return TextMatrix(r, c); };
    const QList<QRect> spans = GridRules::mergeSpans(g);
    m_hasSpans = !spans.isEmpty();
    for (QTableView* v : views()) {
        v->clearSpans();
        for (const QRect& s : spans)
            v->setSpan(s.y(), s.x(), s.height(), s.width());
    }
}

void MSFlexGrid::sortColumns(int firstCol, int lastCol, int method)
{
    m_model->sortRows(FixedRows(), Rows() - 1, firstCol, lastCol, method);
}

void MSFlexGrid::Clear() { m_model->clearCells(); }

void MSFlexGrid::AddItem(const QString& item, int index)
{
    growing([&] { m_model->insertRowAt(index < 0 ? Rows() : index, item.split(QLatin1Char('\t'))); });
}

void MSFlexGrid::RemoveItem(int index) { m_model->removeRowAt(index); }

void MSFlexGrid::keyPressEvent(QKeyEvent* e)
{
    qint16 code = static_cast<qint16>(e->key() <= 0xFFFF ? e->key() : 0);
    const qint16 shift = static_cast<qint16>(((e->modifiers() & Qt::ShiftModifier) ? 1 : 0)
                                             | ((e->modifiers() & Qt::ControlModifier) ? 2 : 0)
                                             | ((e->modifiers() & Qt::AltModifier) ? 4 : 0));
    emit KeyDown(code, shift);
    if (code == 0)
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
    QTableView::keyPressEvent(e);
}

void MSFlexGrid::trackMouse(QTableView* view, QPoint pos)
{
    const int r = view->rowAt(pos.y());
    const int c = view->columnAt(pos.x());
    m_mouseRow = r < 0 ? Rows() - 1 : r;
    m_mouseCol = c < 0 ? Cols() - 1 : c;
}

namespace {
qint16 buttonOf(const QMouseEvent* e)
{
    switch (e->button()) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}
qint16 shiftOf(const QMouseEvent* e)
{
    const auto m = e->modifiers();
    return qint16(((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0) | ((m & Qt::AltModifier) ? 4 : 0));
}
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
        emit MouseMove(qint16((e->buttons() & Qt::LeftButton ? 1 : 0) | (e->buttons() & Qt::RightButton ? 2 : 0)),
                       shiftOf(e), x, y);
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

bool MSFlexGrid::eventFilter(QObject* watched, QEvent* event)
{
    for (QTableView* v : {m_frozenRows, m_frozenCols, m_frozenCorner})
        if (v && watched == v->viewport()) {
            switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick: {
                // A fixed column's data row is chosen as in the main view.
                auto* e = static_cast<QMouseEvent*>(event);
                const QModelIndex i = v->indexAt(e->position().toPoint());
                if (event->type() == QEvent::MouseButtonPress && i.isValid() && !m_model->isFixed(i.row(), std::max(i.column(), FixedCols())))
                    setRow(i.row());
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
