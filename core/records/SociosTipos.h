#pragma once
// Member category names and numbers, from "soctipo.dbf".
#include <QString>

namespace SociosTipos {

// The category's name without surrounding blanks; empty for a number outside
// 1..30 or a category never written.
QString NomeCategoria(qint16& numero);

// The first category 1..30 whose name (blanks around it ignored) equals `nome`
// exactly; 1 when none does.
qint16 NumeroCategoria(const QString& nome);

}  // namespace SociosTipos
