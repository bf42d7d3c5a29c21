#include "platform/text/PackedRows.h"

#include "platform/text/Cp1252.h"

#include <QVarLengthArray>
#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// Cell lengths are written 7 bits a byte, low bits first, high bit = more.
char* putLength(char* d, quint32 n)
{
    do {
        *d++ = static_cast<char>((n & 0x7F) | (n > 0x7F ? 0x80 : 0));
        n >>= 7;
    } while (n);
    return d;
}

void putLength(QByteArray& out, quint32 n)
{
    char bytes[5];
    out.append(bytes, putLength(bytes, n) - bytes);
}

// A cell's bytes to `d`. Most cells are a few bytes: copies of a fixed size
// (two overlapping ones cover any length up to sixteen) are plain moves,
// where a library call for each of millions of cells costs more than the copy.
void copyCell(char* d, QByteArrayView cell)
{
    const qsizetype n = cell.size();
    const char* s = cell.data();
    if (n >= 8 && n <= 16) {
        std::memcpy(d, s, 8);
        std::memcpy(d + n - 8, s + n - 8, 8);
    } else if (n >= 4 && n < 8) {
        std::memcpy(d, s, 4);
        std::memcpy(d + n - 4, s + n - 4, 4);
    } else if (n > 16) {
        std::memcpy(d, s, size_t(n));
    } else {
        for (qsizetype i = 0; i < n; ++i)
            d[i] = s[i];
    }
}

int lengthBytes(quint32 n)
{
    char bytes[5];
    return int(putLength(bytes, n) - bytes);
}

quint32 getLength(QByteArrayView in, qsizetype& i)
{
    quint32 n = 0;
    for (int shift = 0; i < in.size(); shift += 7) {
        const quint8 b = static_cast<quint8>(in[i++]);
        n |= quint32(b & 0x7F) << shift;
        if (!(b & 0x80))
            break;
    }
    return n;
}

// The cells of one row, split into views of their UTF-8 bytes.
std::vector<QByteArrayView> cellsOf(QByteArrayView row)
{
    std::vector<QByteArrayView> cells;
    for (qsizetype i = 0; i < row.size();) {
        const quint32 len = getLength(row, i);
        cells.push_back(row.sliced(i, std::min<qsizetype>(len, row.size() - i)));
        i += len;
    }
    return cells;
}

int cellCount(QByteArrayView row)
{
    int n = 0;
    for (qsizetype i = 0; i < row.size(); ++n)
        i += getLength(row, i);
    return n;
}

// Appends one cell, its length first. A cell of plain ASCII (most are: numbers,
// dates, codes) is copied a character a byte, with no buffer of its own.
void appendCell(QByteArray& out, QStringView text)
{
    const bool ascii = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii) {
        const QByteArray utf8 = text.toUtf8();
        putLength(out, static_cast<quint32>(utf8.size()));
        out.append(utf8);
        return;
    }
    putLength(out, static_cast<quint32>(text.size()));
    const qsizetype at = out.size();
    out.resize(at + text.size());
    char* d = out.data() + at;
    for (const QChar c : text)
        *d++ = static_cast<char>(c.unicode());
}

// Trailing empty cells are not stored, so an empty row takes no bytes.
QByteArray pack(std::vector<QByteArrayView> cells)
{
    while (!cells.empty() && cells.back().isEmpty())
        cells.pop_back();
    QByteArray out;
    qsizetype total = 0;
    for (const auto& c : cells)
        total += c.size() + 3;
    out.reserve(total);
    for (const auto& c : cells) {
        putLength(out, static_cast<quint32>(c.size()));
        out.append(c);
    }
    return out;
}

}  // namespace

void PackedRows::setRows(int n)
{
    n = std::max(0, n);
    if (n < rows())
        removeRows(n, rows() - n);
    else if (n > rows())
        insertRows(rows(), n - rows());
}

void PackedRows::setCols(int n)
{
    n = std::max(0, n);
    if (n < m_cols) {
        for (Row& r : m_rows) {
            auto cells = cellsOf(bytesOf(r));
            if (static_cast<int>(cells.size()) > n) {
                cells.resize(n);
                store(r, pack(cells));
            }
        }
    }
    for (Row& r : m_rows)
        if (r.style) {
            std::unique_ptr<quint32[]> s(new quint32[2 * size_t(n)]);
            for (int i = 0; i < 2 * n; ++i)
                s[i] = i < 2 * m_cols ? r.style[i] : NoColour;
            r.style = std::move(s);
        }
    m_cols = n;
    compactIfWasteful();
}

void PackedRows::insertRows(int at, int n)
{
    if (n <= 0)
        return;
    at = std::clamp(at, 0, rows());
    std::vector<Row> fresh(static_cast<size_t>(n));
    m_rows.insert(m_rows.begin() + at, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
}

void PackedRows::removeRows(int at, int n)
{
    if (at < 0 || n <= 0 || at >= rows())
        return;
    n = std::min(n, rows() - at);
    for (int i = at; i < at + n; ++i)
        m_garbage += m_rows[i].size;
    m_rows.erase(m_rows.begin() + at, m_rows.begin() + at + n);
    if (m_rows.empty()) {
        m_arena.clear();
        m_garbage = 0;
    }
    compactIfWasteful();
}

QString PackedRows::text(int row, int col) const { return QString::fromUtf8(cell(row, col)); }

QByteArrayView PackedRows::cell(int row, int col) const
{
    if (row < 0 || row >= rows() || col < 0 || col >= m_cols)
        return {};
    const QByteArrayView bytes = bytesOf(m_rows[row]);
    qsizetype i = 0;
    for (int k = 0; i < bytes.size(); ++k) {
        const quint32 len = getLength(bytes, i);
        if (k == col)
            return bytes.sliced(i, std::min<qsizetype>(len, bytes.size() - i));
        i += len;
    }
    return {};
}

void PackedRows::setText(int row, int col, QStringView text)
{
    if (row < 0 || row >= rows() || col < 0 || col >= m_cols)
        return;
    Row& r = m_rows[row];
    // Filling a row left to right appends to its bytes, in place when the row
    // lies at the end of the buffer: the text is encoded straight there.
    const int stored = cellCount(bytesOf(r));
    if (col >= stored && !text.isEmpty() && (r.size == 0 || r.offset + r.size == quint32(m_arena.size()))) {
        if (r.size == 0)
            r.offset = static_cast<quint32>(m_arena.size());
        makeRoom(col - stored + 5 + 3 * text.size());
        const qsizetype before = m_arena.size();
        for (int k = stored; k < col; ++k)
            putLength(m_arena, 0);
        appendCell(m_arena, text);
        r.size += static_cast<quint32>(m_arena.size() - before);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    auto cells = cellsOf(bytesOf(r));
    if (col >= static_cast<int>(cells.size())) {
        if (utf8.isEmpty())
            return;
        cells.resize(col + 1);
    }
    // `cells` views the arena; pack() copies before the arena may move.
    cells[col] = utf8;
    store(r, pack(cells));
}

void PackedRows::setRowTexts(int row, const QStringList& texts)
{
    if (row < 0 || row >= rows())
        return;
    // One buffer for every row: a grid of 100,000 rows fills without an
    // allocation per cell. Trailing empty cells are not stored, as pack() does.
    thread_local QByteArray out;
    out.resize(0);
    int n = std::min<int>(texts.size(), m_cols);
    while (n > 0 && texts[n - 1].isEmpty())
        --n;
    for (int c = 0; c < n; ++c)
        appendCell(out, texts[c]);
    store(m_rows[row], out);
}

void PackedRows::appendRow(const QStringList& texts)
{
    QVarLengthArray<QStringView, 16> views(texts.cbegin(), texts.cend());
    appendRowViews(views);
}

void PackedRows::appendRowViews(std::span<const QStringView> texts)
{
    m_rows.emplace_back();
    qsizetype n = std::min<qsizetype>(qsizetype(texts.size()), m_cols);
    while (n > 0 && texts[size_t(n - 1)].isEmpty())
        --n;
    if (n == 0)
        return;
    // The row goes straight to the end of the buffer, in the form appendCell
    // gives: at most five bytes of length and three of UTF-8 per character.
    qsizetype most = 0;
    for (qsizetype c = 0; c < n; ++c)
        most += 5 + 3 * texts[size_t(c)].size();
    makeRoom(most);
    const qsizetype start = m_arena.size();
    m_arena.resize(start + most);
    char* const first = m_arena.data() + start;
    char* d = first;
    for (qsizetype c = 0; c < n; ++c) {
        const QStringView t = texts[size_t(c)];
        // Most cells are short plain ASCII: told apart four characters at a
        // time, then copied a character a byte.
        const char16_t* const from = t.utf16();
        const qsizetype size = t.size();
        if (size < 0x80) {
            quint64 all = 0;
            qsizetype i = 0;
            for (; i + 4 <= size; i += 4) {
                quint64 w;
                std::memcpy(&w, from + i, sizeof w);
                all |= w;
            }
            for (; i < size; ++i)
                all |= from[i];
            if (!(all & 0xFF80FF80FF80FF80ull)) {
                *d++ = static_cast<char>(size);
                for (qsizetype k = 0; k < size; ++k)
                    d[k] = static_cast<char>(from[k]);
                d += size;
                continue;
            }
        }
        // Otherwise one pass: the characters are written after a one-byte
        // length, moved along when the length needs more.
        char* const lengthAt = d++;
        bool pairs = false;
        for (const QChar ch : t) {
            const char16_t u = ch.unicode();
            if (u < 0x80) {
                *d++ = static_cast<char>(u);
            } else if (u < 0x800) {
                *d++ = static_cast<char>(0xC0 | (u >> 6));
                *d++ = static_cast<char>(0x80 | (u & 0x3F));
            } else if (!QChar::isSurrogate(u)) {
                *d++ = static_cast<char>(0xE0 | (u >> 12));
                *d++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
                *d++ = static_cast<char>(0x80 | (u & 0x3F));
            } else {
                pairs = true;
                break;
            }
        }
        if (pairs) {  // the rare cell beyond the 16-bit plane: as toUtf8 writes it
            d = lengthAt;
            const QByteArray utf8 = t.toUtf8();
            d = putLength(d, static_cast<quint32>(utf8.size()));
            std::memcpy(d, utf8.constData(), size_t(utf8.size()));
            d += utf8.size();
            continue;
        }
        const auto bytes = static_cast<quint32>(d - lengthAt - 1);
        if (bytes < 0x80) {
            *lengthAt = static_cast<char>(bytes);
            continue;
        }
        char prefix[5];
        char* const cellStart = lengthAt + 1;
        d = putLength(prefix, bytes);
        const qsizetype extra = (d - prefix) - 1;
        std::memmove(cellStart + extra, cellStart, bytes);
        std::memcpy(lengthAt, prefix, size_t(d - prefix));
        d = cellStart + extra + bytes;
    }
    const qsizetype used = d - first;
    m_arena.resize(start + used);
    Row& r = m_rows.back();
    r.offset = static_cast<quint32>(start);
    r.size = static_cast<quint32>(used);
}

void PackedRows::appendRowUtf8(const QByteArrayView* cells, int n)
{
    Row& r = m_rows.emplace_back();
    n = std::min(n, m_cols);
    while (n > 0 && cells[n - 1].isEmpty())
        --n;
    if (n <= 0)
        return;
    qsizetype bytes = 0;
    for (int c = 0; c < n; ++c)
        bytes += lengthBytes(static_cast<quint32>(cells[c].size())) + cells[c].size();
    makeRoom(bytes);
    // Written in place: the room is there, so the buffer never moves here.
    const qsizetype at = m_arena.size();
    m_arena.resize(at + bytes);
    char* d = m_arena.data() + at;
    for (int c = 0; c < n; ++c) {
        d = putLength(d, static_cast<quint32>(cells[c].size()));
        copyCell(d, cells[c]);
        d += cells[c].size();
    }
    r.offset = static_cast<quint32>(at);
    r.size = static_cast<quint32>(m_arena.size() - at);
}

PackedRows::RowWriter PackedRows::appendRowInPlace(qsizetype bytes) { return RowWriter(*this, bytes, true); }

PackedRows::RowWriter PackedRows::appendRowsInPlace() { return RowWriter(*this, 0, false); }

PackedRows::RowWriter::RowWriter(PackedRows& store, qsizetype bytes, bool rowBegun)
    : m_store(store), m_start(store.m_arena.size()), m_at(m_start), m_used(m_start), m_limit(m_start), m_inRow(rowBegun)
{
    if (bytes > 0)
        grow(bytes);
}

void PackedRows::RowWriter::grow(qsizetype most)
{
    // The room is made part of the buffer (its bytes not yet written), so
    // the buffer's own bounds hold for every byte written in it. All the
    // buffer holds is taken at once: the rows that follow need no step of
    // their own until it is full.
    const qsizetype need = m_at + 5 + std::max<qsizetype>(most, 64);
    m_store.makeRoom(need - m_store.m_arena.size());
    m_store.m_arena.resize(std::max(need, m_store.m_arena.capacity()));
    m_base = m_store.m_arena.data();
    m_limit = m_store.m_arena.size();
}

void PackedRows::RowWriter::longCell(quint32 bytes)
{
    // Its length takes more than the one byte left for it: the text moves along.
    char prefix[5];
    const qsizetype size = putLength(prefix, bytes) - prefix;
    char* const at = m_base + m_at;
    std::memmove(at + size, at + 1, bytes);
    std::memcpy(at, prefix, size_t(size));
    m_at += size + bytes;
    m_used = m_at;
}

void PackedRows::RowWriter::cell(QByteArrayView utf8)
{
    char* const d = room(utf8.size());
    copyCell(d, utf8);
    done(d + utf8.size());
}

void PackedRows::RowWriter::cellFromCp1252(QByteArrayView bytes)
{
    char* const d = room(3 * bytes.size());
    done(Cp1252::toUtf8(bytes, d));
}

void PackedRows::RowWriter::addRow()
{
    Row& r = m_store.m_rows.emplace_back();
    if (m_used > m_start) {
        r.offset = static_cast<quint32>(m_start);
        r.size = static_cast<quint32>(m_used - m_start);
    }
}

void PackedRows::RowWriter::nextRow(qsizetype bytes)
{
    Q_ASSERT(!m_finished);
    if (m_inRow)
        addRow();
    m_inRow = true;
    // Trailing empty cells are not kept: the row begins after the last cell
    // that holds text.
    m_start = m_at = m_used;
    m_col = 0;
    if (m_at + 5 + bytes > m_limit)
        grow(bytes);
}

void PackedRows::RowWriter::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_inRow)
        addRow();
    m_store.m_arena.resize(m_used);
}

void PackedRows::reserve(int rows, qsizetype bytes)
{
    constexpr size_t FixedRows = 8;
    m_rows.reserve(m_rows.size() + size_t(std::max(0, rows)) + FixedRows);
    makeRoom(std::max<qsizetype>(0, bytes));
}

void PackedRows::clearTexts()
{
    for (Row& r : m_rows)
        r.offset = r.size = 0;
    m_arena.clear();
    m_garbage = 0;
}

void PackedRows::store(Row& r, const QByteArray& bytes)
{
    const quint32 n = static_cast<quint32>(bytes.size());
    if (n <= r.size) {
        if (n)
            std::memcpy(m_arena.data() + r.offset, bytes.constData(), n);
        m_garbage += r.size - n;
        r.size = n;
        if (!n)
            r.offset = 0;
    } else if (r.size > 0 && r.offset + r.size == quint32(m_arena.size())) {
        m_arena.resize(r.offset);
        makeRoom(n);
        m_arena.append(bytes);
        r.size = n;
    } else {
        m_garbage += r.size;
        r.offset = static_cast<quint32>(m_arena.size());
        makeRoom(n);
        m_arena.append(bytes);
        r.size = n;
    }
    compactIfWasteful();
}

void PackedRows::makeRoom(qsizetype bytes)
{
    // Doubling by hand: QByteArray's own growth on append copies far more
    // often (filling 100,000 rows spent a quarter of its time copying).
    if (m_arena.size() + bytes > m_arena.capacity())
        m_arena.reserve(std::max(2 * m_arena.capacity(), m_arena.size() + bytes));
}

void PackedRows::compactIfWasteful()
{
    if (m_garbage < (1 << 20) || m_garbage * 2 < m_arena.size())
        return;
    QByteArray fresh;
    fresh.reserve(m_arena.size() - m_garbage);
    for (Row& r : m_rows) {
        const quint32 at = static_cast<quint32>(fresh.size());
        fresh.append(bytesOf(r));
        r.offset = r.size ? at : 0;
    }
    m_arena = std::move(fresh);
    m_garbage = 0;
}

quint32 PackedRows::style(int row, int col, int which) const
{
    if (row < 0 || row >= rows() || col < 0 || col >= m_cols || !m_rows[row].style)
        return NoColour;
    return m_rows[row].style[2 * col + which];
}

void PackedRows::setStyle(int row, int col, int which, quint32 colour)
{
    if (row < 0 || row >= rows() || col < 0 || col >= m_cols)
        return;
    Row& r = m_rows[row];
    if (!r.style) {
        if (colour == NoColour)
            return;
        r.style.reset(new quint32[2 * size_t(m_cols)]);
        std::fill_n(r.style.get(), 2 * m_cols, NoColour);
    }
    r.style[2 * col + which] = colour;
}

void PackedRows::clearColours()
{
    for (Row& r : m_rows)
        r.style.reset();
}

void PackedRows::reorder(int first, const std::vector<int>& order)
{
    std::vector<Row> moved;
    moved.reserve(order.size());
    for (int old : order)
        moved.push_back(std::move(m_rows[old]));
    for (size_t i = 0; i < moved.size(); ++i)
        m_rows[first + i] = std::move(moved[i]);
}

void PackedRows::replaceFrom(int first, PackedRows&& tail)
{
    first = std::clamp(first, 0, rows());
    tail.setCols(m_cols);
    tail.insertRows(0, first);
    for (int i = 0; i < first; ++i) {
        Row& to = tail.m_rows[size_t(i)];
        Row& from = m_rows[size_t(i)];
        if (from.size) {
            to.offset = static_cast<quint32>(tail.m_arena.size());
            tail.makeRoom(from.size);
            tail.m_arena.append(bytesOf(from));
            to.size = from.size;
        }
        to.style = std::move(from.style);
    }
    *this = std::move(tail);
}

void PackedRows::appendRows(PackedRows&& more)
{
    if (more.m_rows.empty())
        return;
    if (m_rows.empty() && more.m_cols == m_cols) {
        *this = std::move(more);
        return;
    }
    more.setCols(m_cols);
    const qsizetype base = m_arena.size();
    // Grown by doubling, as the buffer is: a store joined from many parts
    // would otherwise move all its rows at every part.
    if (m_rows.size() + more.m_rows.size() > m_rows.capacity())
        m_rows.reserve(std::max(2 * m_rows.capacity(), m_rows.size() + more.m_rows.size()));
    if (more.m_garbage == 0) {
        // No dead bytes: its buffer is taken whole, its rows moved along.
        makeRoom(more.m_arena.size());
        m_arena.append(more.m_arena);
        for (Row& r : more.m_rows) {
            if (r.size)
                r.offset += static_cast<quint32>(base);
            m_rows.push_back(std::move(r));
        }
    } else {
        makeRoom(more.m_arena.size() - more.m_garbage);
        for (Row& r : more.m_rows) {
            Row& to = m_rows.emplace_back();
            if (r.size) {
                to.offset = static_cast<quint32>(m_arena.size());
                m_arena.append(more.bytesOf(r));
                to.size = r.size;
            }
            to.style = std::move(r.style);
        }
    }
    more = PackedRows();
}

qint64 PackedRows::bytesUsed() const
{
    qint64 n = m_arena.capacity() + qint64(m_rows.capacity()) * sizeof(Row);
    for (const Row& r : m_rows)
        if (r.style)
            n += 2 * qint64(m_cols) * sizeof(quint32);
    return n;
}
