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
// is what opening it would make; a file that cannot be read gets no digest, so
// it never matches one that could.
void measure(const QString& name, qint64& size, QByteArray& digest)
{
    bool exists = false;
    QFile f(Paths::resolve(name, &exists));
    size = 0;
    digest.clear();
    if (!exists)
        return;
    if (!f.open(QIODevice::ReadOnly)) {
        digest = QByteArrayLiteral("?");
        return;
    }
    size = f.size();
    if (size == 0)
        return;
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f) || f.error() != QFileDevice::NoError)
        digest = QByteArrayLiteral("?");
    else
        digest = h.result();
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
    return now == *this && m_digest != "?";
}

Failure ChangedElsewhere(const QString& what)
{
    return {0, QStringLiteral("Entretanto, outro posto de trabalho alterou %1.\nNada foi gravado.").arg(what)};
}
