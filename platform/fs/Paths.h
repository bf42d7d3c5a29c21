#pragma once
// Paths as the data files know them: written on Windows with backslashes and in
// any letter case. On a case-sensitive file system a name is matched against the
// files that exist, so "SocSave.DBF" finds "socsave.dbf".
#include <QString>
#include <QStringList>

namespace Paths {

// Both separators count; empty parts are dropped.
QStringList split(QStringView path);

// The existing file or folder whose path equals `path` ignoring letter case
// (relative paths start at the current folder). When none exists, the folders
// that do exist are matched and the missing rest is given in lower case, which
// is the name a new file gets.
QString resolve(const QString& path);

// The path with every backslash turned into "/".
QString normalized(QString path);

}  // namespace Paths
