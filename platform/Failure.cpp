/*
 * Keeps one entry for each distinct failure text, with a flag for whether it was told. noteRaised
 * adds an entry or resets its flag, noteTold and tolerate set the flag through mark, and clear and
 * takeUntold empty the list. The mutex guards the list, while the atomic lets the other calls
 * return without locking when nothing is noted.
 */
#include "platform/Failure.h"

#include <QMutex>
#include <QMutexLocker>
#include <atomic>

namespace FailureLog {

namespace {

struct Noted {
    QString text;
    bool told = false;
};

QMutex mutex;
QList<Noted> noted;            // guarded by mutex
std::atomic<bool> any{false};  // whether `noted` holds anything: most events raise nothing

// By containment, a message that wraps a failure's text in other words still marks it, and one
// message can mark several; tolerate needs the exact text.
void mark(const QString& text, bool byContainment)
{
    if (!any.load(std::memory_order_acquire) || text.isEmpty())
        return;
    const QMutexLocker lock(&mutex);
    for (Noted& n : noted)
        if (byContainment ? text.contains(n.text) : text == n.text)
            n.told = true;
}

}  // namespace

void noteRaised(const Failure& f)
{
    if (f.text.isEmpty())
        return;
    const QMutexLocker lock(&mutex);
    for (Noted& n : noted)
        if (n.text == f.text) {
            n.told = false;  // raised again: told only if told again
            return;
        }
    noted.append({f.text, false});
    any.store(true, std::memory_order_release);
}

void noteTold(const QString& message) { mark(message, true); }

void tolerate(const Failure& f) { mark(f.text, false); }

void clear()
{
    if (!any.load(std::memory_order_acquire))
        return;
    const QMutexLocker lock(&mutex);
    noted.clear();
    any.store(false, std::memory_order_release);
}

QStringList takeUntold()
{
    QStringList untold;
    if (!any.load(std::memory_order_acquire))
        return untold;
    const QMutexLocker lock(&mutex);
    for (const Noted& n : noted)
        if (!n.told)
            untold << n.text;
    noted.clear();
    any.store(false, std::memory_order_release);
    return untold;
}

}  // namespace FailureLog
