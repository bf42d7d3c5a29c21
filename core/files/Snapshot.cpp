#include "core/files/Snapshot.h"

#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFile.h"
#include "platform/fs/Paths.h"

#include <QCryptographicHash>
#include <QFile>

RecordSnapshot RecordSnapshot::take(const QString& file, int length, qint64 n)
{
    RecordSnapshot s;
    s.m_file = file;
    s.m_length = length;
    s.m_number = n > 0 ? n : 0;
    s.m_bytes = s.now();
    return s;
}

QByteArray RecordSnapshot::now() const
{
    if (!taken())
        return {};
    // Taking a snapshot never creates the file: a missing one reads as zeros.
    if (!GerirFicheiros::FicheiroExiste(m_file))
        return QByteArray(m_length, '\0');
    const RecordFile f(m_file, m_length);
    QByteArray b = f.readRecord(m_number);
    // A record that cannot be read is not what was loaded.
    return f.error() ? QByteArray() : b;
}

namespace {

// Size and digest of the file. A missing file reads as an empty one, which
// is what opening it would make; a file that is there but cannot be read
// raises (the load, or the save, stops there and tells why).
void measure(const QString& name, qint64& size, QByteArray& digest)
{
    const QByteArray bytes = GerirFicheiros::LerFicheiro(name).bytes;
    size = bytes.size();
    digest = size ? QCryptographicHash::hash(bytes, QCryptographicHash::Sha256) : QByteArray();
}

}  // namespace

FileSnapshot FileSnapshot::take(const QString& name)
{
    FileSnapshot s;
    s.m_name = name;
    s.m_taken = true;
    measure(name, s.m_size, s.m_digest);
    return s;
}

bool FileSnapshot::current() const
{
    if (!m_taken)
        return true;
    FileSnapshot now;
    now.m_name = m_name;
    now.m_taken = true;
    measure(m_name, now.m_size, now.m_digest);
    return now == *this;
}

Failure ChangedElsewhere(const QString& what)
{
    return {0, QStringLiteral("Entretanto, outro posto de trabalho alterou %1.\nNada foi gravado.").arg(what)};
}
