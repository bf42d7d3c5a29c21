#pragma once
// The grid control the windows use: rows and columns of texts with cell
// colours, fixed (frozen) heading rows and columns, merged cells and the
// sorts. Sizes are in twips; row 0 is the heading row. The data lives in a
// GridModel, so listings of 100,000 rows stay light. When memory runs out
// while it grows, VbError 30006 is raised, as the windows expect.
//
// The fixed rows and columns are three more views over the same model, laid in
// the margins of this view's viewport (the heading strip above, the fixed
// column at its left, the corner): this view hides them and scrolls the data
// cells only, and the fixed views never scroll with the current cell. Keys move
// the current cell over the data cells as in any grid, passing over columns of
// width 0 and rows of height 0.
#include "platform/grid/GridRules.h"
#include "platform/widgets/grid/GridModel.h"

#include <QPointer>
#include <QTableView>

class MSFlexGrid : public QTableView {
    Q_OBJECT
public:
    explicit MSFlexGrid(QWidget* parent = nullptr);

    GridModel* gridModel() const { return m_model; }

    int Rows() const { return m_model->rows(); }
    void setRows(int n);
    // Rows first.. become `rows`, as setting the row count and filling their
    // texts would make them, without copying a cell.
    void replaceRowsFrom(int first, PackedRows&& rows);
    int Cols() const { return m_model->cols(); }
    void setCols(int n);
    int FixedRows() const { return m_model->fixedRows(); }
    void setFixedRows(int n);
    int FixedCols() const { return m_model->fixedCols(); }
    void setFixedCols(int n);

    QString TextMatrix(int row, int col) const { return m_model->text(row, col); }
    void setTextMatrix(int row, int col, const QString& text);
    // The current cell's text.
    QString Text() const { return TextMatrix(m_row, m_col); }
    void setText(const QString& text) { setTextMatrix(m_row, m_col, text); }

    // The current cell; setting it in a scrollable area moves the selection.
    int Row() const { return m_row; }
    void setRow(int row);
    int Col() const { return m_col; }
    void setCol(int col);
    int ColSel() const { return m_colSel; }
    void setColSel(int col) { m_colSel = col; }
    int TopRow() const;
    void setTopRow(int row);
    int LeftCol() const;
    void setLeftCol(int col);
    bool RowIsVisible(int row) const;
    bool ColIsVisible(int col) const;
    int MouseRow() const { return m_mouseRow; }
    int MouseCol() const { return m_mouseCol; }

    // Properties of the current cell.
    quint32 CellBackColor() const;
    void setCellBackColor(quint32 colour) { m_model->setBackColour(m_row, m_col, colour); }
    quint32 CellForeColor() const;
    void setCellForeColor(quint32 colour) { m_model->setForeColour(m_row, m_col, colour); }
    int CellAlignment() const { return m_model->cellAlignment(m_row, m_col); }
    void setCellAlignment(int a) { m_model->setCellAlignment(m_row, m_col, a); }
    bool CellFontBold() const { return m_model->cellBold(m_row, m_col); }
    void setCellFontBold(bool bold) { m_model->setCellBold(m_row, m_col, bold); }
    // Points; 0 is the grid's own size.
    double CellFontSize() const;
    void setCellFontSize(double points) { m_model->setCellFontSize(m_row, m_col, points); }
    QPixmap CellPicture() const { return m_model->cellPicture(m_row, m_col); }
    void setCellPicture(const QPixmap& p) { m_model->setCellPicture(m_row, m_col, p); }
    double CellWidth() const;
    double CellHeight() const;

    int ColAlignment(int col) const { return m_model->colAlignment(col); }
    void setColAlignment(int col, int a) { m_model->setColAlignment(col, a); }
    // Twips; 0 hides the column, -1 restores the default width.
    double ColWidth(int col) const;
    void setColWidth(int col, double twips);
    double RowHeight(int row) const;
    void setRowHeight(int row, double twips);
    double RowHeightMin() const { return m_rowHeightMin; }
    void setRowHeightMin(double twips);
    int FocusRect() const { return m_focusRect; }
    void setFocusRect(int v);
    quint32 BackColorFixed() const { return m_model->backColourFixed(); }
    void setBackColorFixed(quint32 c) { m_model->setBackColourFixed(c); }

    // Headings "<Nome|^Nº|>Saldo": one column each; "<" left, "^" centre,
    // ">" right. Text after ";" names the fixed column's rows.
    QString FormatString() const { return m_format; }
    void setFormatString(const QString& format);

    // 0 never, 1 free, 2 restricted rows, 3 restricted columns, 4 both.
    int MergeCells() const { return m_mergeMode; }
    void setMergeCells(int mode);
    bool MergeCol(int col) const { return m_mergeCols.contains(col); }
    void setMergeCol(int col, bool on);
    bool MergeRow(int row) const { return m_mergeRows.contains(row); }
    void setMergeRow(int row, bool on);
    // Recomputes the merged cells now (otherwise done once control returns).
    void updateMerges();
    // The merged range (x column, y row) that holds the cell; the cell alone
    // when it is not merged.
    QRect mergedRange(int row, int col) const { return m_merged.rangeAt(row, col); }

    // Sorts the data rows on columns Col..ColSel by a GridRules sort method
    // (1/2 generic, 3/4 numeric, 5/6 text without case, 7/8 text; odd
    // ascending); 0 sorts nothing, any other value raises VbError 380.
    void setSort(int method) { sortColumns(m_col, m_colSel, method); }
    void sortColumns(int firstCol, int lastCol, int method);

    void Clear();
    // A row from tab-separated texts, at the end or before `index`.
    void AddItem(const QString& item, int index = -1);
    void RemoveItem(int index);

signals:
    void RowColChange();
    void Click();
    void DblClick();
    void KeyPress(qint16& KeyAscii);
    // Key codes as in KeyCodes (F1 112, Down 40); a KeyDown handler that sets
    // the code to 0 takes the key from the grid.
    void KeyDown(qint16& KeyCode, qint16 Shift);
    void KeyUp(qint16& KeyCode, qint16 Shift);
    void MouseDown(qint16 Button, qint16 Shift, float X, float Y);
    void MouseUp(qint16 Button, qint16 Shift, float X, float Y);
    void MouseMove(qint16 Button, qint16 Shift, float X, float Y);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void updateGeometries() override;

private:
    void rowsChanged(int n);
    QTableView* makeFrozen();
    QList<QTableView*> views() const;
    // The view that shows a row or column to the user (fixed ones in the margins).
    const QTableView* viewOfRow(int row) const;
    const QTableView* viewOfCol(int col) const;
    void applyFixedSections();
    void placeFrozen();
    void syncCurrent();
    void scheduleMerges();
    void trackMouse(QTableView* view, QPoint pos);
    int defaultRowPixels() const;
    bool handleMouse(QTableView* view, QEvent* event);

    GridModel* m_model;
    QTableView* m_frozenRows = nullptr;
    QTableView* m_frozenCols = nullptr;
    QTableView* m_frozenCorner = nullptr;
    int m_row = 1;
    int m_col = 1;
    int m_colSel = 1;
    int m_mouseRow = 0;
    int m_mouseCol = 0;
    int m_focusRect = 1;
    double m_rowHeightMin = 0;
    QHash<int, double> m_colWidths;  // twips; absent = default
    QString m_format;
    int m_mergeMode = 0;
    QSet<int> m_mergeCols;
    QSet<int> m_mergeRows;
    bool m_mergesPending = false;
    GridRules::MergedCells m_merged;
    int m_hiddenRows = 0;  // fixed sections hidden in this view so far
    int m_hiddenCols = 0;
};
