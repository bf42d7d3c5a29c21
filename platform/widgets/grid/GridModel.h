#pragma once
// The data of a grid: texts, cell colours (Windows colour numbers), alignments
// and the few cell pictures of textured headers. Fixed rows and columns are part
// of the model (row 0 is the heading row) and are drawn in the fixed colours.
#include "platform/text/PackedRows.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPixmap>
#include <span>

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role { PictureRole = Qt::UserRole + 1, FixedRole, BoldRole, FontSizeRole };
    // Cell alignments: 0-2 left (top, centre, bottom), 3-5 centre, 6-8 right, 9 general
    // (texts left, numbers right).
    static constexpr int AlignGeneral = 9;

    explicit GridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The rows held; rowCount() is the rows the views were told of. Rows added
    // at the end are told in one go (see announceRows), so a grid filled row
    // by row does not make every view insert every row on its own.
    int rows() const { return m_cells.rows(); }
    // Tells the views of the rows added at the end since the last time: once
    // control returns to the event loop, before any other change of shape or
    // of data, whenever anyone asks rowCount() (and so for every index()), and
    // before the grid reads or sets anything its views keep of the rows.
    void announceRows();
    int cols() const { return m_cells.cols(); }
    void setRows(int n);
    void setCols(int n);
    int fixedRows() const { return m_fixedRows; }
    int fixedCols() const { return m_fixedCols; }
    void setFixedRows(int n);
    void setFixedCols(int n);
    bool isFixed(int row, int col) const { return row < m_fixedRows || col < m_fixedCols; }

    QString text(int row, int col) const { return m_cells.text(row, col); }
    void setText(int row, int col, const QString& text);
    void setRowTexts(int row, const QStringList& texts);
    void insertRowAt(int at, const QStringList& texts);
    // The same from views of the texts (a tab-separated item's parts).
    void insertRowAt(int at, std::span<const QStringView> texts);
    // Rows first.. become `rows` (no colours, alignments, bold or pictures of
    // their own): a query's result goes into the grid without copying a cell.
    void replaceRowsFrom(int first, PackedRows&& rows);
    void removeRowAt(int row);
    void clearCells();

    quint32 backColour(int row, int col) const { return m_cells.backColour(row, col); }
    quint32 foreColour(int row, int col) const { return m_cells.foreColour(row, col); }
    void setBackColour(int row, int col, quint32 colour);
    void setForeColour(int row, int col, quint32 colour);
    // Sets many colours without a change signal per cell; one signal at the end.
    void setRowBackColour(int row, int firstCol, int lastCol, quint32 colour);

    quint32 backColourFixed() const { return m_backFixed; }
    void setBackColourFixed(quint32 c) { m_backFixed = c; emitAllChanged(); }

    int cellAlignment(int row, int col) const;
    void setCellAlignment(int row, int col, int alignment);
    int colAlignment(int col) const { return m_colAlign.value(col, AlignGeneral); }
    void setColAlignment(int col, int alignment);

    // A cell's own type: bold, and a size in points (0: the grid's). It moves
    // with its row, as alignments and pictures do.
    bool cellBold(int row, int col) const { return m_fonts.value(key(row, col)).bold; }
    void setCellBold(int row, int col, bool bold);
    double cellFontSize(int row, int col) const { return m_fonts.value(key(row, col)).size; }
    void setCellFontSize(int row, int col, double points);

    QPixmap cellPicture(int row, int col) const { return m_pictures.value(key(row, col)); }
    void setCellPicture(int row, int col, const QPixmap& picture);

    // Sorts rows firstRow..lastRow on columns firstCol..lastCol by one of the
    // GridRules sort methods (0 sorts nothing, an unknown method raises
    // VbError 380); colours, alignments and pictures move with their rows.
    void sortRows(int firstRow, int lastRow, int firstCol, int lastCol, int method);

    static QColor toColor(quint32 oleColour);

private:
    struct CellFont {
        bool bold = false;
        double size = 0;
        bool isPlain() const { return !bold && size <= 0; }
    };
    void setCellFont(int row, int col, const CellFont& font);
    static quint64 key(int row, int col) { return (quint64(quint32(row)) << 32) | quint32(col); }
    template <class T, class NewRowOf> void remapRows(QHash<quint64, T>& h, NewRowOf newRowOf);
    void emitAllChanged();
    void cellChanged(int row, int col) { changed(row, col, row, col); }
    // Changes are announced once control returns to the event loop (or before
    // the next change of shape), as one range: filling a grid cell by cell does
    // not signal every view a million times.
    void changed(int top, int left, int bottom, int right);
    void flushChanges();

    void postFlush();

    PackedRows m_cells;
    int m_shownRows = 0;  // the rows the views know of
    bool m_announcing = false;
    int m_fixedRows = 1;
    int m_fixedCols = 1;
    quint32 m_backFixed = 0x8000000F;  // button face
    QHash<int, int> m_colAlign;
    QHash<quint64, int> m_cellAlign;
    QHash<quint64, QPixmap> m_pictures;
    QHash<quint64, CellFont> m_fonts;
    QRect m_dirty;  // x columns, y rows
    bool m_flushPosted = false;
};
