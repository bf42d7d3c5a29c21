#pragma once
// The help topics' files: the folder "ajuda" of the data folder, installed
// from the archive "ajuda.zip" (there, or downloaded from the publisher's
// site, a setting with no built-in address), and the texts that tell the user
// what is missing.
#include "platform/Failure.h"

#include <QString>
#include <QStringList>

namespace InstalarAjuda {

inline const QString Arquivo = QStringLiteral("ajuda.zip");
inline const QString Pasta = QStringLiteral("ajuda");

inline const QString Instalados = QStringLiteral("Foram instalados ficheiros de ajuda..");
inline const QString TituloEmFalta = QStringLiteral("Ficheiro de Ajuda em falta.");
inline const QString PerguntaImportar = QStringLiteral("Deseja importar os ficheiros de ajuda agora da internet?");
inline const QString TituloDownload = QStringLiteral("Download de Ficheiros da Internet");
inline const QString TituloImportar = QStringLiteral("Ficheiro a Importar");
inline const QString NaoImportado = QStringLiteral(
    "Não foi possivel importar o ficheiro da internet.\nVerifique a conexão á internet e tente novamente.");
inline const QString TituloLigacao = QStringLiteral("Ligação á Internet");

// The publisher's site (setting "Web/SitioEditor"), ending in "/"; empty when not set.
QString SitioEditor();
// Where the help archive is downloaded from: the site, the program's name and
// "/downloads/ajuda.zip"; empty when no site is set.
QString EnderecoArquivo();
// The four lines telling that `topico` is missing and where the files are.
QString MensagemEmFalta(const QString& topico);

struct Instalacao {
    QStringList ficheiros;  // what was unpacked
    Failure falha;          // why nothing was
};

// Unpacks "ajuda.zip" of the data folder into "ajuda", all or nothing, and
// deletes the archive either way: a damaged or hostile archive is not offered
// again, so the next request offers the download. Only when the folder
// "ajuda" cannot be made (made as every folder the program makes, the group's
// on a shared folder; a link in its place is refused) is nothing tried and the
// archive kept.
Instalacao InstalarArquivo();

}  // namespace InstalarAjuda
