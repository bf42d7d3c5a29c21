/*
 * Reads time from one optional pinned moment while it is set, and otherwise from the system clock,
 * a thread sleep and a running timer.
 */
#include "platform/time/Clock.h"

#include <QElapsedTimer>
#include <QThread>
#include <optional>

namespace {
std::optional<QDateTime> g_pinned;

QElapsedTimer& monotonic()
{
    // Started in its own initialiser, so it counts from the first elapsedMs() call made without a
    // pin.
    static QElapsedTimer timer = [] { QElapsedTimer t; t.start(); return t; }();
    return timer;
}
}  // namespace

namespace Clock {

QDateTime now() { return g_pinned ? *g_pinned : QDateTime::currentDateTime(); }
QDate today() { return now().date(); }

void sleep(int ms)
{
    if (ms <= 0)
        return;
    if (g_pinned)
        *g_pinned = g_pinned->addMSecs(ms);
    else
        QThread::msleep(static_cast<unsigned long>(ms));
}

qint64 elapsedMs()
{
    if (g_pinned)
        return g_pinned->toMSecsSinceEpoch();
    return monotonic().elapsed();
}

void pin(const QDateTime& moment) { g_pinned = moment; }
void unpin() { g_pinned.reset(); }
bool isPinned() { return g_pinned.has_value(); }

}  // namespace Clock
