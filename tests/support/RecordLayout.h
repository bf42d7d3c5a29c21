#pragma once
// Pins a record format to its byte table: the record written by its field list
// must equal a record composed by hand from (offset, bytes) pairs, and the hand-
// made record must read back as the same value.
#include "core/files/RecordIO.h"

#include <QByteArray>
#include <QtEndian>
#include <gtest/gtest.h>
#include <initializer_list>

namespace layout {

struct At {
    int offset;
    QByteArray bytes;
};

inline QByteArray f64(double v) { v = qToLittleEndian(v); return QByteArray(reinterpret_cast<const char*>(&v), 8); }
inline QByteArray f32(float v) { v = qToLittleEndian(v); return QByteArray(reinterpret_cast<const char*>(&v), 4); }
inline QByteArray i16(qint16 v) { v = qToLittleEndian(v); return QByteArray(reinterpret_cast<const char*>(&v), 2); }
// Raw Windows-1252 bytes padded with spaces to the width.
inline QByteArray text(const QByteArray& raw, int width) { return raw.leftJustified(width, ' ', true); }
inline QByteArray zeros(int n) { return QByteArray(n, '\0'); }

// A record of `length` bytes with the given fields; the fields must tile it exactly.
inline QByteArray compose(int length, std::initializer_list<At> fields)
{
    QByteArray out(length, '\x7f');
    int next = 0;
    for (const At& f : fields) {
        EXPECT_EQ(f.offset, next) << "fields must follow each other without gaps";
        out.replace(f.offset, f.bytes.size(), f.bytes);
        next = f.offset + int(f.bytes.size());
    }
    EXPECT_EQ(next, length) << "fields must fill the record";
    return out.left(length);
}

// `used`: the bytes the record's fields take, for a record that owns only the
// start of its slot (a 128-byte slot of which it writes its own bytes alone).
template <class R> void expectLayout(const R& record, std::initializer_list<At> fields, int used = R::length)
{
    const QByteArray handMade = compose(used, fields);
    const QByteArray written = recordBytes(record);
    ASSERT_EQ(written.size(), used);
    for (const At& f : fields)
        EXPECT_EQ(written.mid(f.offset, f.bytes.size()).toHex(' '), f.bytes.toHex(' ')) << "field at offset " << f.offset;
    EXPECT_TRUE(recordFromBytes<R>(handMade) == record) << "the hand-made record reads back differently";
}

}  // namespace layout
