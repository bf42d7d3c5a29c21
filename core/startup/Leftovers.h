#pragma once
// What stopped instances of the program leave behind, cleared at start under
// the workstation lock. Only names this program makes are touched, and only
// when older than SafeAge (a file that young may belong to work running now on
// another workstation):
// - in the data folder: the temporary file of a whole-file save
//   ("<file>.<up to six letters or digits>.tmp", where <file> exists or is the
//   posting journal) and the staging folders of unpacks;
// - in the temporary folder: print spools ("CRV<digits>.tmp") that no preview
//   holds (SpoolInUse) and partial downloads.
// Every removal is logged.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace Leftovers {

constexpr qint64 SafeAgeSeconds = 60 * 60;

// Clears the data folder (the current one) and the program's temporary
// folder when the workstation lock is free at once; nothing otherwise (the
// start does not wait for it: the next start tries again). Returns what was
// removed.
QStringList RemoverNoArranque();

// The same for the given folders, at `now`, with the lock already held.
QStringList remove(const QString& dataFolder, const QString& tempFolder, const QDateTime& now);

}  // namespace Leftovers
