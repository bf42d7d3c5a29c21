/*
 * Marks a spool as in use by an operating-system lock on its file; hold() and the probe in held()
 * must lock the same place, or neither would notice the other.
 */
#include "core/print/SpoolInUse.h"

#include "core/server/FileLock.h"
#include "platform/fs/FileMaking.h"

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
    if (!FileMaking::open(m_file, spool, FileMaking::Need::Existing))
        return;
    m_lock = std::make_unique<FileLock>(m_file, LockAt, 1);
    m_lock->tryLock();
}

void SpoolInUse::release()
{
    // Before the close, as the lock works on m_file.
    m_lock.reset();  // unlocks
    m_file.close();
}

bool SpoolInUse::held(const QString& spool)
{
    QFile f;
    if (!FileMaking::open(f, spool, FileMaking::Need::Existing))
        return false;
    FileLock probe(f, LockAt, 1);
    return !probe.tryLock();
}
