#pragma once
// Zip archives: packing data files for a backup and unpacking archives that
// arrive from outside (first-run configuration, updates, help). An archive is
// outside input: no entry may leave the target folder, and what it unpacks to
// is bounded. Every text for the user is Portuguese.
#include <QString>
#include <QStringList>

namespace ComponenteZip {

struct Resultado {
    bool ok = false;
    QString erro;            // Portuguese text when !ok
    QStringList ficheiros;   // what was packed or unpacked
};

// Writes the archive to a temporary name beside it, flushes it to the disk and
// renames it over any previous archive in one step, so there is always a whole
// archive under the name. The previous archive is replaced as a whole-file save
// replaces a file (never one this account may not write; its group and bits
// kept). Leftovers of an earlier run that was cut short are
// removed first. A file that is a link is never followed; an empty list packs
// nothing and says so.
Resultado CompactarZip(const QString& zipPath, const QStringList& files);
// The same with each file stored under a name of its own, folders with "/"
// (either separator given); a name that would leave the folder it is
// unpacked into (see NomeSeguro) is refused before anything is written.
struct EntradaArquivo {
    QString ficheiro;
    QString nome;
};
Resultado CompactarZip(const QString& zipPath, const QList<EntradaArquivo>& files);

// How much an archive may unpack to: `razao` times its own size, but never
// less than `minimo` nor more than `maximo` bytes in all.
struct Limites {
    qint64 minimo = qint64(64) << 20;
    qint64 maximo = qint64(4) << 30;
    qint64 razao = 100;
};

// Unpacks every entry into `folder`, all or nothing. The archive must pass the
// consistency check of its directory against its entries, every entry name is
// checked first (no absolute path, drive letter, ".." or link entry) and the
// total size against the limits. Each entry is read once, and its size and CRC
// must be those the archive declares. The entries are unpacked into a staging
// folder inside `folder` and moved in only when all of them were unpacked
// whole; a failed move puts back what was there. Entry names match existing
// files and folders without regard to letter case, and nothing is ever written
// through a link: `folder` itself being one is refused, as is any below it. A
// file is replaced as a whole-file save replaces it: never one this account may
// not write, and the new one keeps the group and bits of the one it replaces;
// what is made new (the staging folder included) is made as every file and
// folder the program makes (FileMaking), the group's on a shared folder.
Resultado DescompactarZip(const QString& zipPath, const QString& folder, const Limites& limites = {});

// The staging folder of an unpack is a hidden folder in the target folder
// whose name starts with this; a stopped process leaves it behind.
inline const QString StagingPrefix = QStringLiteral(".ledora-descompactar-");

// True when `name` stays inside the folder it is unpacked into, on Windows too:
// no absolute path, drive or stream colon, and no part of dots and blanks alone
// ("..", ". .", "...").
bool NomeSeguro(const QString& name);

}  // namespace ComponenteZip
