#pragma once
// Paths as the data files know them: written on Windows with backslashes and in
// any letter case. On a case-sensitive file system a name is matched against the
// files that exist, so "SocSave.DBF" finds "socsave.dbf".
//
// Matching a name spelled in another case reads the folder's listing once and
// keeps it; a name the listing does not hold makes it read again (a file may
// have been made since). So a folder of a thousand files is not listed on every
// open, and a name spelled as on disk costs one check of the file itself.
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>

namespace Paths {

// Both separators count; empty parts are dropped.
QStringList split(QStringView path);

// The existing file or folder whose path equals `path` ignoring letter case
// (relative paths start at the current folder). When none exists, the folders
// that do exist are matched and the missing rest is given in lower case, which
// is the name a new file gets. `exists`, when given, tells which of the two
// the answer is.
QString resolve(const QString& path, bool* exists = nullptr);

// Drops what is known of the folder holding `path`: a caller that finds a
// resolved name gone (removed or renamed by another workstation) calls it
// before resolving again.
void forget(const QString& path);

// The path with every backslash turned into "/".
QString normalized(QString path);

// Makes `folder` the current folder (the data folder names are relative to);
// false when it cannot. Every change of the current folder goes through here,
// so that what is kept open by name is looked at again (see noteChange).
bool setCurrent(const QString& folder);

// A count of this program's own changes to where a name leads: the current
// folder changed, a file was made, or replaced by another under its name.
// Files kept open by name (KeptRecordFiles) compare it to know, with no
// system call, that a name must be looked up again before the next read.
inline std::atomic<std::uint64_t> changeCount{0};
inline void noteChange() { changeCount.fetch_add(1, std::memory_order_release); }
inline std::uint64_t changes() { return changeCount.load(std::memory_order_acquire); }

}  // namespace Paths
