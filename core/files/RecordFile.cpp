#include "core/files/RecordFile.h"

#include "core/files/GerirFicheiros.h"
#include "platform/fs/Paths.h"

#include <QtEndian>

RecordFile::RecordFile(const QString& name, int recordLength)
    : m_file(Paths::resolve(name.trimmed())), m_length(recordLength > 0 ? recordLength : DefaultLength)
{
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 RecordFile::size() const { return m_file.isOpen() ? m_file.size() : 0; }

qint64 RecordFile::recordCount() const { return (size() + m_length - 1) / m_length; }

qint32 RecordFile::ProximoRegisto() const
{
    if (!m_file.isOpen())
        return 0;
    return GerirFicheiros::ProximoRegisto(size(), m_length);
}

qint64 RecordFile::readAt(qint64 pos, char* into, qint64 count) const
{
    if (!m_file.isOpen() || !m_file.seek(pos))
        return -1;
    qint64 done = 0;
    while (done < count) {
        const qint64 got = m_file.read(into + done, count - done);
        if (got <= 0)
            break;
        done += got;
    }
    return done;
}

QByteArray RecordFile::readBytes(qint64 n, int offset, int count) const
{
    QByteArray out(count, '\0');
    if (n < 1 || count <= 0)
        return out;
    const qint64 pos = (n - 1) * m_length + offset;
    if (pos < size())
        readAt(pos, out.data(), count);
    return out;
}

QByteArray RecordFile::readRecord(qint64 n) const { return readBytes(n, 0, m_length); }

bool RecordFile::writeBytes(qint64 n, QByteArrayView bytes, int offset)
{
    if (n < 1 || !m_file.isWritable())
        return false;
    if (!m_file.seek((n - 1) * m_length + offset))
        return false;
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 put = m_file.write(bytes.data() + done, bytes.size() - done);
        if (put <= 0)
            return false;
        done += put;
    }
    return true;
}

TaggedValue RecordFile::readTagged(qint64 n) const
{
    const QByteArray rec = readRecord(n);
    RecordReader r(rec);
    qint16 tag = 0;
    r.i16(tag);
    switch (tag) {
    case 2: { qint16 v; r.i16(v); return v; }
    case 3: { qint32 v; r.i32(v); return v; }
    case 4: { float v; r.f32(v); return v; }
    case 5: { double v; r.f64(v); return v; }
    case 8: {
        qint16 len = 0;
        r.i16(len);
        const int width = std::clamp<int>(len, 0, std::max(0, m_length - 4));
        QByteArray raw;
        r.bytes(raw, width);
        return Cp1252::decode(raw);
    }
    default: return std::monostate{};
    }
}

bool RecordFile::writeTagged(qint64 n, const TaggedValue& value)
{
    RecordWriter w;
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                w.i16(0);
            } else if constexpr (std::is_same_v<T, qint16>) {
                w.i16(2); w.i16(v);
            } else if constexpr (std::is_same_v<T, qint32>) {
                w.i16(3); w.i32(v);
            } else if constexpr (std::is_same_v<T, float>) {
                w.i16(4); w.f32(v);
            } else if constexpr (std::is_same_v<T, double>) {
                w.i16(5); w.f64(v);
            } else {
                const QByteArray b = Cp1252::encode(v);
                w.i16(8); w.i16(static_cast<qint16>(b.size())); w.bytes(b, static_cast<int>(b.size()));
            }
        },
        value);
    // A value that does not fit its record would overwrite the next one.
    if (w.data().size() > m_length)
        return false;
    return writeBytes(n, w.data());
}

bool RecordFile::resize(qint64 records) { return m_file.isWritable() && m_file.resize(records * m_length); }

bool RecordFile::flush() { return m_file.flush(); }
