#pragma once
// Member category names and numbers, from "soctipo.dbf".
#include <QString>

namespace SociosTipos {

// The category's name without surrounding blanks; empty for a number outside
// 1..30, a category never written, or a table that cannot be read.
QString NomeCategoria(qint16& numero);

// The first category 1..30 whose name (blanks around it ignored) equals `nome`
// exactly; 1 when none does. A table that cannot be opened or read raises VbError.
qint16 NumeroCategoria(const QString& nome);

}  // namespace SociosTipos
