#pragma once
// Reading and writing a record's fields in order. A record type lists its fields
// once, in a template used by both directions:
//
//   struct ContaCorrente {
//       static constexpr int length = 34;
//       double CodInt = 0; ...
//       template <class IO> void fields(IO& io) { io.f64(CodInt); io.text(Nome, 10); ... }
//   };
//
// Integers and floats are little-endian; texts are Windows-1252, padded with
// spaces and cut at their width. A text reads back without its trailing padding
// (spaces or the NULs of a never-written record); leading spaces are kept.
#include "platform/text/Cp1252.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <bit>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

class RecordReader {
public:
    explicit RecordReader(QByteArrayView bytes) : m_bytes(bytes) {}

    void i16(qint16& v) { v = qFromLittleEndian<qint16>(take(2)); }
    void i32(qint32& v) { v = qFromLittleEndian<qint32>(take(4)); }
    void u8(quint8& v) { v = static_cast<quint8>(*take(1)); }
    void f32(float& v) { v = qFromLittleEndian<float>(take(4)); }
    void f64(double& v) { v = qFromLittleEndian<double>(take(8)); }
    void text(QString& v, int width) { v = decodeText(QByteArrayView(take(width), width)); }
    void bytes(QByteArray& v, int n) { v = QByteArray(take(n), n); }
    void skip(int n) { take(n); }

    int position() const { return m_pos; }

    static QString decodeText(QByteArrayView raw)
    {
        QString out;
        decodeTextInto(out, raw);
        return out;
    }

    // The same text into `out`, reusing its buffer when it holds one of its own
    // (a scan that decodes a field of every record allocates once).
    static void decodeTextInto(QString& out, QByteArrayView raw)
    {
        const qsizetype n = paddedEnd(raw);
        out.resize(n);
        if (n == 0)
            return;
        // Most bytes mean the same in Latin-1: widen them all, then mend the
        // few of 0x80..0x9F that the code page gives other characters.
        char16_t* p = reinterpret_cast<char16_t*>(out.data());
        const auto* b = reinterpret_cast<const unsigned char*>(raw.data());
        // Sixteen bytes at a time where the processor widens them in one
        // step, noting whether any lies in 0x80..0x9F (accented letters lie
        // above it and need no mending).
        qsizetype i = 0;
        unsigned mend = 0;
#ifdef __SSE2__
        const __m128i zero = _mm_setzero_si128(), topThree = _mm_set1_epi8(char(0xE0)),
                      toMend = _mm_set1_epi8(char(0x80));
        for (; i + 16 <= n; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
            mend |= unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, topThree), toMend)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 8), _mm_unpackhi_epi8(v, zero));
        }
#endif
        for (; i < n; ++i) {
            p[i] = b[i];
            mend |= unsigned(b[i] - 0x80u < 0x20u);
        }
        if (mend)
            for (qsizetype j = 0; j < n; ++j)
                if (b[j] - 0x80u < 0x20u)
                    p[j] = Cp1252::decodeChar(b[j]).unicode();
    }

    // A text field's stored bytes without the padding after it (blanks, or the
    // NULs of a record never written): the bytes its decoded text comes from.
    static QByteArrayView unpadded(QByteArrayView raw) { return raw.first(paddedEnd(raw)); }
    // A byte is padding when clearing this bit of it (0x20) leaves 0.
    static constexpr quint8 NotPadding = 0xDF;

private:
    // Where the text ends without its trailing padding, looking at sixteen (or
    // eight) bytes at a time while they are all padding: blanks and NULs, mixed
    // too, are what clearing bit 5 leaves at 0. A scan trims a wide field of
    // every record (a 100-byte address is mostly padding).
    static qsizetype paddedEnd(QByteArrayView raw)
    {
        qsizetype end = raw.size();
#ifdef __SSE2__
        const __m128i keep = _mm_set1_epi8(char(NotPadding)), zero = _mm_setzero_si128();
        while (end >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(raw.data() + end - 16));
            const auto text = ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, keep), zero))) & 0xFFFFu;
            if (text)
                return end - 16 + (32 - std::countl_zero(text));  // just past its last byte of text
            end -= 16;
        }
#endif
        while (end >= 8) {
            quint64 word;
            std::memcpy(&word, raw.data() + end - 8, 8);
            if ((word & 0xDFDFDFDFDFDFDFDFull) != 0)
                break;
            end -= 8;
        }
        while (end > 0 && (static_cast<quint8>(raw[end - 1]) & NotPadding) == 0)
            --end;
        return end;
    }

    // Fields beyond the bytes read (a short record at the end of a file) read as zeros.
    const char* take(int n)
    {
        const char* p;
        if (m_pos + n <= m_bytes.size()) {
            p = m_bytes.data() + m_pos;
        } else {
            m_scratch = QByteArray(n, '\0');
            const qsizetype avail = std::max<qsizetype>(0, m_bytes.size() - m_pos);
            if (avail > 0)
                std::memcpy(m_scratch.data(), m_bytes.data() + m_pos, avail);
            p = m_scratch.constData();
        }
        m_pos += n;
        return p;
    }

    QByteArrayView m_bytes;
    int m_pos = 0;
    QByteArray m_scratch;
};

class RecordWriter {
public:
    void i16(const qint16& v) { put(qToLittleEndian(v)); }
    void i32(const qint32& v) { put(qToLittleEndian(v)); }
    void u8(const quint8& v) { m_bytes.append(static_cast<char>(v)); }
    void f32(const float& v) { put(qToLittleEndian(v)); }
    void f64(const double& v) { put(qToLittleEndian(v)); }
    void text(const QString& v, int width) { m_bytes.append(encodeText(v, width)); }
    void bytes(const QByteArray& v, int n) { m_bytes.append(v.left(n).leftJustified(n, '\0', true)); }
    void skip(int n) { m_bytes.append(QByteArray(n, '\0')); }

    int position() const { return static_cast<int>(m_bytes.size()); }
    const QByteArray& data() const { return m_bytes; }

    static QByteArray encodeText(const QString& v, int width)
    {
        QByteArray b = Cp1252::encode(v);
        if (b.size() > width)
            b.truncate(width);
        else if (b.size() < width)
            b.append(QByteArray(width - b.size(), ' '));
        return b;
    }

private:
    template <class T> void put(T v) { m_bytes.append(reinterpret_cast<const char*>(&v), sizeof v); }
    QByteArray m_bytes;
};

// The bytes of one record, and the record back from bytes.
template <class R> QByteArray recordBytes(const R& record)
{
    RecordWriter w;
    const_cast<R&>(record).fields(w);
    return w.data();
}

template <class R> R recordFromBytes(QByteArrayView bytes)
{
    R r;
    RecordReader rd(bytes);
    r.fields(rd);
    return r;
}
