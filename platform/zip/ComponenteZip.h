#pragma once
// Zip archives: packing data files for a backup and unpacking archives that
// arrive from outside (first-run configuration, updates, help). An archive is
// outside input: no entry may leave the target folder.
#include <QString>
#include <QStringList>

namespace ComponenteZip {

struct Resultado {
    bool ok = false;
    QString erro;            // Portuguese text when !ok
    QStringList ficheiros;   // what was packed or unpacked
};

// Writes the archive to a temporary name beside it and renames it into place,
// so an existing archive is only replaced by a complete one.
Resultado CompactarZip(const QString& zipPath, const QStringList& files);

// Unpacks every entry into `folder`. Every entry name is checked first (no
// absolute path, drive letter, ".." or link); an archive with any unsafe entry
// unpacks nothing. Files are written whole through a temporary name.
Resultado DescompactarZip(const QString& zipPath, const QString& folder);

// True when `name` stays inside the folder it is unpacked into.
bool NomeSeguro(const QString& name);

}  // namespace ComponenteZip
