#pragma once
// Writes a record file from its first record on, through the records' own field
// lists, in large blocks (one system call per few megabytes, never per record).
// The file is created or emptied first.
#include "core/files/RecordIO.h"

#include <QFile>
#include <QString>

class BlockWriter {
public:
    BlockWriter(const QString& name, int recordLength);
    ~BlockWriter() { (void)finish(); }
    BlockWriter(const BlockWriter&) = delete;
    BlockWriter& operator=(const BlockWriter&) = delete;

    template <class R> void append(const R& record) { appendBytes(recordBytes(record)); }
    void appendBytes(QByteArrayView bytes);
    // The number the next record gets.
    qint64 next() const { return m_count + 1; }
    // Writes what is left; false when any write failed.
    [[nodiscard]] bool finish();

private:
    void flush();

    QFile m_file;
    int m_length;
    qint64 m_count = 0;
    QByteArray m_buffer;
    bool m_ok = true;
};
