#pragma once
// The one source of "today" and "now" for the whole program. Tests pin it to a
// fixed moment; with a pinned clock, sleep() advances the pinned time instead of
// waiting, so timed waits (the workstation lock, pauses) run instantly in tests.
#include <QDate>
#include <QDateTime>

namespace Clock {

QDateTime now();
QDate today();

// Waits ms milliseconds (real clock) or advances the pinned clock by ms.
void sleep(int ms);

// Milliseconds since an arbitrary origin, monotonic; follows the pinned clock.
qint64 elapsedMs();

void pin(const QDateTime& moment);
void unpin();
bool isPinned();

}  // namespace Clock
