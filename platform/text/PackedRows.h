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
    class RowWriter;
    // A new last row written in place, cell by cell (see RowWriter), with
    // room for about `bytes` bytes of it made at once.
    RowWriter appendRowInPlace(qsizetype bytes = 0);
    // A writer of many new last rows, none begun yet (see RowWriter::nextRow):
    // a query of many rows makes room for them in few steps.
    RowWriter appendRowsInPlace();
    // Room for `rows` more rows of `bytes` more bytes in all: a query that
    // knows about how much it will append grows its store once. A few rows
    // more are kept for the fixed rows (headings) a grid puts before a
    // query's rows when they are handed to it (replaceFrom): without them,
    // a query that fills its room moves every row to a new list then.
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
    friend class RowWriter;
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

// One new last row written straight into the store's buffer: a query that
// makes its texts from stored bytes writes them where they stay, with no row
// or cell of its own in between. Cells are given in column order, either as
// bytes (cell, cellFromCp1252) or written by the caller into room handed out
// (room, then done with the end written). finish() (or the end of the writer)
// adds the row as appendRowUtf8 would: trailing empty cells are not stored,
// cells beyond the columns are dropped. One writer may write many rows, each
// begun by nextRow(): the room it makes lasts across rows, and finish() sets
// the buffer's size to what the rows hold. Nothing else may use the store
// while a writer is open.
class PackedRows::RowWriter {
public:
    RowWriter(const RowWriter&) = delete;
    RowWriter& operator=(const RowWriter&) = delete;
    ~RowWriter() { finish(); }

    // Room for a cell of at most `most` bytes of UTF-8, valid until done().
    char* room(qsizetype most)
    {
        if (m_at + 5 + most > m_limit)
            grow(most);
        return m_base + m_at + 1;  // after a one-byte length, the usual one
    }
    // The cell written in the room ends at `end`.
    void done(const char* end)
    {
        const auto bytes = static_cast<quint32>(end - (m_base + m_at + 1));
        Q_ASSERT(m_at + 5 + qsizetype(bytes) <= m_limit);
        if (m_col++ >= m_store.m_cols)
            return;
        if (bytes >= 0x80) {
            longCell(bytes);
            return;
        }
        m_base[m_at] = static_cast<char>(bytes);
        m_at += 1 + bytes;
        if (bytes)
            m_used = m_at;
    }
    void cell(QByteArrayView utf8);
    // A cell of stored bytes (Windows-1252) as UTF-8.
    void cellFromCp1252(QByteArrayView bytes);
    // The row being written (if any) is added, and a new last row begins,
    // with room for about `bytes` bytes of it.
    void nextRow(qsizetype bytes = 0);
    // Adds the row being written and gives the store back, its buffer's size
    // set to the rows' bytes. Once only: again, it does nothing.
    void finish();

private:
    friend class PackedRows;
    RowWriter(PackedRows& store, qsizetype bytes, bool rowBegun);
    void grow(qsizetype most);
    void longCell(quint32 bytes);
    void addRow();

    PackedRows& m_store;
    char* m_base = nullptr;  // the buffer's bytes, while the writer has it grown
    qsizetype m_start = 0;   // where the row begins
    qsizetype m_at = 0;      // where the next cell goes
    qsizetype m_used = 0;    // the end of the last cell not empty
    qsizetype m_limit = 0;   // the end of the room made
    int m_col = 0;
    bool m_inRow = false;
    bool m_finished = false;
};
