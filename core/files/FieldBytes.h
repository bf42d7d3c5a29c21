#pragma once
// One field read straight from a record's bytes, for the scans over a whole
// file that test a few fields of every record and decode only what they keep
// (a query of 100,000 members looks at most of them only this way).
//
//   const FieldBytes estado(&FichaSocio::Estado), nome(&FichaSocio::Nome);
//   file.scan([&](qint64, QByteArrayView r) { if (estado.i16(r) == 1) keep(nome.text(r)); return true; });
//
// The bytes given must hold the whole record (a scan's records do).
#include "core/files/RecordFields.h"
#include "platform/text/Cp1252.h"

#include <QByteArrayView>
#include <QString>
#include <QtEndian>
#include <algorithm>
#include <bit>

class FieldBytes {
public:
    explicit FieldBytes(const FieldPlace& place) : m_place(place) {}
    template <class R, class T> explicit FieldBytes(T R::*member) : m_place(Projection<R>(member).places().front()) {}

    double f64(QByteArrayView r) const { return qFromLittleEndian<double>(r.data() + m_place.offset); }
    qint32 i32(QByteArrayView r) const { return qFromLittleEndian<qint32>(r.data() + m_place.offset); }
    float f32(QByteArrayView r) const { return qFromLittleEndian<float>(r.data() + m_place.offset); }
    qint16 i16(QByteArrayView r) const { return qFromLittleEndian<qint16>(r.data() + m_place.offset); }
    // The field's bytes as stored, padding and all.
    QByteArrayView stored(QByteArrayView r) const { return r.sliced(m_place.offset, m_place.width); }
    // A text field's bytes without the trailing blanks and NULs its decoding drops.
    QByteArrayView text(QByteArrayView r) const { return RecordReader::unpadded(stored(r)); }
    // A text field's bytes as its decoded text, trimmed, comes from.
    QByteArrayView trimmed(QByteArrayView r) const { return Cp1252::trimmed(text(r)); }
    // text(r) as UTF-8, written at `out`, which must have room for three bytes
    // per stored byte; gives the end written.
    char* utf8Text(QByteArrayView r, char* out) const;
    // A text field as the record's decoding gives it.
    QString decoded(QByteArrayView r) const { return RecordReader::decodeText(stored(r)); }

    const FieldPlace& place() const { return m_place; }

private:
#ifdef __SSE2__
    template <int Step> static qsizetype copySteps(const char* s, qsizetype n, char* out, unsigned& high);
#endif
    FieldPlace m_place;
};

#ifdef __SSE2__
// Copies a field of at least Step bytes to `out` in steps of Step (8 or 16)
// bytes, the last step overlapping the one before, and gives the end of its
// text (after its last byte that is no padding); `high` gets the top bit of
// any byte. No branch depends on where the text ends.
template <int Step> qsizetype FieldBytes::copySteps(const char* s, qsizetype n, char* out, unsigned& high)
{
    const __m128i notPadding = _mm_set1_epi8(char(RecordReader::NotPadding)), zero = _mm_setzero_si128();
    qsizetype end = 0;
    for (qsizetype i = 0;; i += Step) {
        i = std::min(i, n - Step);
        __m128i v;
        if constexpr (Step == 16) {
            v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), v);
        } else {
            v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + i));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), v);
        }
        high |= unsigned(_mm_movemask_epi8(v));
        // Bit k set: byte i + k is text (the top half of an 8-byte step reads as padding).
        const unsigned text =
            ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, notPadding), zero))) & 0xFFFFu;
        const qsizetype here = i + 32 - std::countl_zero(text);
        end ^= (end ^ here) & -qsizetype(text != 0);
        if (i == n - Step)
            return end;
    }
}
#endif

inline char* FieldBytes::utf8Text(QByteArrayView r, char* out) const
{
    const QByteArrayView s = stored(r);
#ifdef __SSE2__
    // A field of plain ASCII, nearly every one, is the same in UTF-8: copied
    // whole and cut after its text, in one pass over the field. One with
    // accented letters is written again by the code page's own rule.
    unsigned high = 0;
    qsizetype end = -1;
    if (s.size() >= 16)
        end = copySteps<16>(s.data(), s.size(), out, high);
    else if (s.size() >= 8)
        end = copySteps<8>(s.data(), s.size(), out, high);
    if (end >= 0)
        return high ? Cp1252::toUtf8(s.first(end), out) : out + end;
#endif
    return Cp1252::toUtf8(RecordReader::unpadded(s), out);
}
