#pragma once
// What stopped instances of the program leave behind, cleared at start under
// the workstation lock. Only names that carry the program's own mark are
// touched, and only when older than SafeAge (a file that young may belong to
// work running now on another workstation):
// - in the data folder: the temporary files of whole-file saves
//   (WholeFiles::isTemporaryName: "<file>.~ledora-<letters or digits>.tmp",
//   whether <file> exists yet or not, as the renumbering's backup does not
//   while it is copied) and the staging folders of unpacks;
// - in the temporary folder: print spools ("CRV<digits>.tmp") that no preview
//   holds (SpoolInUse) and partial downloads.
// The temporary names of earlier versions ("<file>.<letters or digits>.tmp")
// carry no mark and cannot be told from a user's "relatorio.pdf.v2.tmp": they
// are left alone. Every removal is logged.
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
