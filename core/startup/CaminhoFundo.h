#pragma once
// The path of the main window's background picture: "SocFundo.IMG" in the
// program's system folder, a 16-bit character count followed by that many
// Windows-1252 characters. The record is 128 bytes, so a path holds at most
// 126 characters.
#include "platform/Failure.h"

#include <QString>

namespace CaminhoFundo {

constexpr int MaximoCaracteres = 126;

// The file's path (in GerirFicheiros::PastaSistema()).
QString Ficheiro();

// The stored path; empty when the file is missing (it is then created empty),
// short or unreadable.
QString Ler();

// True when the path can be stored as it is: at most 126 characters, every one
// of them in the code page.
bool Cabe(const QString& caminho);

// The path of the file `nome` chosen in the folder `pasta`: one separator
// between them, none added after a root that already ends with one.
QString NaPasta(const QString& pasta, const QString& nome);

// Replaces the file with the path (an empty path leaves a 2-byte file). A path
// that does not fit, or a failed write, stores nothing and gives the reason;
// the old file stays as it was.
[[nodiscard]] Failure Gravar(const QString& caminho);

}  // namespace CaminhoFundo
