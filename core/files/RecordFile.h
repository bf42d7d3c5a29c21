#pragma once
// A random-access file of fixed-length records in the data folder, shared with
// other workstations. Record n lies at (n - 1) * length. Reads at or past the end
// give zeros; a write stores only its own bytes. Nothing is cached, so what
// another workstation wrote is read.
#include "core/files/RecordIO.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <variant>

// A settings record holding one self-describing value: a 16-bit tag, then the value.
using TaggedValue = std::variant<std::monostate, qint16, qint32, float, double, QString>;

class RecordFile {
public:
    static constexpr int DefaultLength = 128;

    // Opens `name` (any letter case, either separator, relative to the data
    // folder = the current folder), creating it empty when missing. A file that
    // cannot be written is opened for reading only.
    explicit RecordFile(const QString& name, int recordLength = DefaultLength);

    bool isOpen() const { return m_file.isOpen(); }
    bool isWritable() const { return m_file.isWritable(); }
    QString path() const { return m_file.fileName(); }
    int recordLength() const { return m_length; }
    qint64 size() const;
    // Records that hold at least one byte (a short last record counts).
    qint64 recordCount() const;
    // The record number to append at, rounded as it always was (halves to even).
    qint32 ProximoRegisto() const;

    QByteArray readRecord(qint64 n) const;
    QByteArray readBytes(qint64 n, int offset, int count) const;
    [[nodiscard]] bool writeBytes(qint64 n, QByteArrayView bytes, int offset = 0);

    template <class R> R read(qint64 n) const { return recordFromBytes<R>(readBytes(n, 0, R::length)); }
    template <class R> [[nodiscard]] bool write(qint64 n, const R& r) { return writeBytes(n, recordBytes(r)); }

    TaggedValue readTagged(qint64 n) const;
    [[nodiscard]] bool writeTagged(qint64 n, const TaggedValue& value);

    // Visits every record from the first to the end of the file, reading in
    // large blocks. The visitor gets (record number, the record's bytes) and
    // returns false to stop. The last record may be short: it is given padded
    // with zeros, as a read would.
    template <class F> void scan(F&& visit, qint64 blockBytes = 4 << 20) const;
    template <class R, class F> void scanRecords(F&& visit, qint64 blockBytes = 4 << 20) const
    {
        scan([&](qint64 n, QByteArrayView bytes) { return visit(n, recordFromBytes<R>(bytes)); }, blockBytes);
    }

    // Cuts or extends the file to exactly `records` records.
    [[nodiscard]] bool resize(qint64 records);
    bool flush();
    void close() { m_file.close(); }

private:
    qint64 readAt(qint64 pos, char* into, qint64 count) const;

    mutable QFile m_file;
    int m_length;
};

template <class F> void RecordFile::scan(F&& visit, qint64 blockBytes) const
{
    const qint64 total = size();
    if (total <= 0 || m_length <= 0)
        return;
    const qint64 perBlock = std::max<qint64>(1, blockBytes / m_length);
    QByteArray block(perBlock * m_length, '\0');
    qint64 n = 1;
    for (qint64 pos = 0; pos < total; pos += perBlock * m_length) {
        const qint64 want = std::min<qint64>(perBlock * m_length, total - pos);
        const qint64 got = readAt(pos, block.data(), want);
        if (got <= 0)
            return;
        const qint64 records = (got + m_length - 1) / m_length;
        if (got % m_length)
            std::memset(block.data() + got, 0, m_length - got % m_length);
        for (qint64 i = 0; i < records; ++i, ++n)
            if (!visit(n, QByteArrayView(block.constData() + i * m_length, m_length)))
                return;
        if (got < want)
            return;
    }
}
