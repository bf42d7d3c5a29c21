#pragma once
// The cells of a grid, kept compactly: each row's texts are one run of UTF-8
// bytes (every cell prefixed with its length) in one shared buffer, and a row
// that carries colours has one small array of them. 100,000 rows of ten short
// cells take about ten megabytes; sorting moves 16-byte row entries only.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <span>
#include <vector>

class PackedRows {
public:
    // A colour that was never set.
    static constexpr quint32 NoColour = 0xFFFFFFFFu;

    int rows() const { return static_cast<int>(m_rows.size()); }
    int cols() const { return m_cols; }
    void setRows(int n);
    // Fewer columns drop the cells beyond them.
    void setCols(int n);
    void insertRows(int at, int n);
    void removeRows(int at, int n);

    QString text(int row, int col) const;
    // A cell's UTF-8 bytes in place, valid until the next change.
    QByteArrayView cell(int row, int col) const;
    void setText(int row, int col, QStringView text);
    void setRowTexts(int row, const QStringList& texts);
    // A new last row holding `texts`.
    void appendRow(const QStringList& texts);
    // The same from views of the texts: a query that fills many rows needs no
    // string of its own per cell.
    void appendRowViews(std::span<const QStringView> texts);
    // A new last row of `n` cells given as UTF-8 bytes (as many as the
    // columns are kept): a query that has its texts as bytes already fills
    // rows without a QString a cell.
    void appendRowUtf8(const QByteArrayView* cells, int n);
    // Room for `rows` more rows of `bytes` more bytes in all: a query that
    // knows about how much it will append grows its store once.
    void reserve(int rows, qsizetype bytes);
    void clearTexts();

    quint32 backColour(int row, int col) const { return style(row, col, 0); }
    quint32 foreColour(int row, int col) const { return style(row, col, 1); }
    void setBackColour(int row, int col, quint32 colour) { setStyle(row, col, 0, colour); }
    void setForeColour(int row, int col, quint32 colour) { setStyle(row, col, 1, colour); }
    void clearColours();

    // Rows first.. take the rows listed in `order` (old row numbers), in turn.
    void reorder(int first, const std::vector<int>& order);

    // Rows first.. become the rows of `tail` (its columns made ours); the rows
    // before them stay. A query that built its rows apart hands them over
    // without copying a cell.
    void replaceFrom(int first, PackedRows&& tail);
    // The rows of `more` become our last rows, in their order, with their
    // colours (their cells beyond our columns dropped): a query that built its
    // rows in parts, one store each, joins them into one.
    void appendRows(PackedRows&& more);

    // Bytes held (texts, row entries, colours), to check that rewrites leave little waste.
    qint64 bytesUsed() const;

private:
    struct Row {
        quint32 offset = 0;
        quint32 size = 0;
        std::unique_ptr<quint32[]> style;  // back, fore for each column
    };

    QByteArrayView bytesOf(const Row& r) const { return QByteArrayView(m_arena.constData() + r.offset, r.size); }
    void store(Row& r, const QByteArray& bytes);
    void makeRoom(qsizetype bytes);
    void compactIfWasteful();
    quint32 style(int row, int col, int which) const;
    void setStyle(int row, int col, int which, quint32 colour);

    std::vector<Row> m_rows;
    QByteArray m_arena;
    qint64 m_garbage = 0;
    int m_cols = 0;
};
