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

#include <QByteArrayView>
#include <QString>
#include <QtEndian>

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
    // A text field's bytes as its decoded text, trimmed, comes from: without
    // the blanks, control spaces and no-break spaces (0xA0) at either end,
    // which are all the white space this code page has.
    QByteArrayView trimmed(QByteArrayView r) const
    {
        const QByteArrayView t = text(r);
        qsizetype first = 0, end = t.size();
        while (end > first && isBlank(t[end - 1]))
            --end;
        while (first < end && isBlank(t[first]))
            ++first;
        return t.sliced(first, end - first);
    }
    // A text field as the record's decoding gives it.
    QString decoded(QByteArrayView r) const { return RecordReader::decodeText(stored(r)); }

    const FieldPlace& place() const { return m_place; }

private:
    static bool isBlank(char c)
    {
        const auto b = static_cast<unsigned char>(c);
        return b == ' ' || (b >= 0x09 && b <= 0x0D) || b == 0xA0;
    }

    FieldPlace m_place;
};
