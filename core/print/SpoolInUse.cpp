#include "core/print/SpoolInUse.h"

#include "core/server/FileLock.h"

namespace {
constexpr qint64 LockAt = qint64(1) << 40;
}

SpoolInUse::SpoolInUse() = default;

SpoolInUse::~SpoolInUse() { release(); }

void SpoolInUse::hold(const QString& spool)
{
    release();
    if (spool.isEmpty())
        return;
    m_file.setFileName(spool);
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return;
    m_lock = std::make_unique<FileLock>(m_file, LockAt, 1);
    m_lock->tryLock();
}

void SpoolInUse::release()
{
    m_lock.reset();  // unlocks
    m_file.close();
}

bool SpoolInUse::held(const QString& spool)
{
    QFile f(spool);
    if (!f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return false;
    FileLock probe(f, LockAt, 1);
    return !probe.tryLock();
}
