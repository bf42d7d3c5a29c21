#pragma once
// The e-mail template: the message as HTML text in a ".crv" file and, beside
// it, the attachment list in the same name with ".atc" appended. Both are
// Windows-1252 text ended by CR LF; a character the code page lacks is kept
// as a character reference ("&#8364;" style), which the HTML shows as the
// character and the attachment list reads back as it was.
//
// A file the writer never made (a NUL byte, or no CR LF at its end: torn or
// overwritten) is damaged: opening says so and shows what can be read, so
// that the user sees it before saving the template over it.
//
// Both files are written whole (temporary file, then rename). A template
// saved with no attachments removes an older ".atc" of the same name, so
// attachments the user took away never come back with the template.
#include "platform/Failure.h"

#include <QByteArray>
#include <QString>

namespace ModeloEmail {

// The text in Windows-1252 with character references for what it lacks.
QByteArray Codificar(const QString& texto);
// The text back, character references of characters the code page lacks
// turned into those characters.
QString Descodificar(const QByteArray& bytes);

QString CaminhoAnexos(const QString& caminho);

Failure Gravar(const QString& caminho, const QString& html, const QString& anexos);

struct Modelo {
    QString html;
    QString anexos;  // empty when there is no ".atc"
    Failure falha;
    Failure danificado;  // the first of the two files found damaged
};
// A missing or empty file reads as empty.
Modelo Abrir(const QString& caminho);

}  // namespace ModeloEmail
