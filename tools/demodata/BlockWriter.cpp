/*
 * Collects fixed-length records in memory and writes them in blocks; a failure is remembered until
 * finish() reports it.
 */
#include "tools/demodata/BlockWriter.h"

#include "platform/fs/Paths.h"

namespace {
constexpr qsizetype BlockBytes = 8 << 20;
}

BlockWriter::BlockWriter(const QString& name, int recordLength)
    : m_file(Paths::resolve(name)), m_length(recordLength)
{
    m_ok = m_file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    m_buffer.reserve(BlockBytes + recordLength);
}

void BlockWriter::appendBytes(QByteArrayView bytes)
{
    // A record is exactly its length, whatever its field list wrote.
    const qsizetype start = m_buffer.size();
    m_buffer.append(bytes.first(std::min<qsizetype>(bytes.size(), m_length)));
    // With length 10, 7 bytes gain three zeros and 12 lose their last two.
    m_buffer.resize(start + m_length, '\0');
    ++m_count;
    if (m_buffer.size() >= BlockBytes)
        flush();
}

void BlockWriter::flush()
{
    // After a failure nothing more is written.
    if (m_ok && !m_buffer.isEmpty())
        m_ok = m_file.write(m_buffer) == m_buffer.size();
    m_buffer.resize(0);
}

bool BlockWriter::finish()
{
    // The destructor comes here again after an explicit finish().
    if (!m_file.isOpen())
        return m_ok;
    flush();
    m_ok = m_file.flush() && m_ok;
    m_file.close();
    return m_ok;
}
