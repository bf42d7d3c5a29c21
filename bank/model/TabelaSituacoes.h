#pragma once
// The whole table of return situation texts, "SocBnkDef.db_", as its editor
// reads and saves it: one text a record, record r for code r - 1, no gaps.
// A save replaces the file whole (a new file beside it, renamed over it), so
// a failed save leaves the texts the bank-data windows show as they were.
#include "platform/Failure.h"

#include <QStringList>

namespace TabelaSituacoes {

// Every record in file order, each text trimmed.
QStringList Ler();

// Writes `textos` as records 1 to n (each cut or padded to 100 characters);
// an empty list leaves an empty file. Empty on success, else why.
[[nodiscard]] Failure Gravar(const QStringList& textos);

}  // namespace TabelaSituacoes
