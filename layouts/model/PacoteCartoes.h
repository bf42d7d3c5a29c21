#pragma once
// The card package: everything needed to print the selection's cards on
// another machine, in one zip archive. The day's selection file goes in by
// its name; the staging folder "CopiaZip" of the data folder, emptied of
// files and filled again, goes in under "CopiaZip/": the data files and
// designs of the data folder ("soc*.crv*", "soc*.db*", "*.inf"), the members'
// photos under their folders, and the pictures the card designs (fronts and
// backs, models 1 to 10) use, each once.
//
// Paths come from the member files and the designs: a photo or picture path
// that is absolute or climbs out with ".." is left out, and so is one that
// is missing or cannot be copied; the user is told which. A data file that
// cannot be copied is no package: nothing is written, and the user is told
// each one and why. The archive is written whole or not at all.
//
// The staging folder and what is copied into it are made as every file and
// folder the program makes (FileMaking): on a data folder a group of accounts
// shares, the group's, so that any account of the group makes the next package.
#include "platform/Failure.h"

#include <QDate>
#include <QStringList>

namespace PacoteCartoes {

inline const QString Pasta = QStringLiteral("CopiaZip");

// "Soc_Cartoes_a_imprimir_dd-mm-yyyy.crv".
QString FicheiroDoDia(const QDate& dia);

struct Resultado {
    Failure falha;          // the archive was not written
    QStringList deixados;   // photos and pictures left out
    QStringList entradas;   // what the archive holds
};
// Packs into `arquivo` the day file `ficheiroDia` and the staging folder
// filled with the data files, the `fotos` (paths as the rows show them) and
// the card designs' pictures.
Resultado Criar(const QString& arquivo, const QString& ficheiroDia, const QStringList& fotos);

}  // namespace PacoteCartoes
