#pragma once
// What the demo association knows of its members beyond their files: family
// members for about a tenth of them, observations (praises, positions held,
// punishments, other notes) for some (both among the first 5,000 members), and
// a few events of the last year with who attended. Written into the current folder, after the member files and
// the internal-code counter, and read from them, so names, dates and codes
// agree with the members. Drawn from a generator of their own: the rest of the
// folder is as it was without them.
#include <QDate>

namespace DemoData {

// False when a file could not be written; `what` then names it.
bool writeMemberExtras(quint64 seed, const QDate& until, QString* what);

}  // namespace DemoData
