#pragma once
// Code tables shown in drop-down lists (categories, collectors, movement
// descriptions): each entry is the code in two digits, a separator and the
// text; the code is read back as the number in the entry's first two characters.
#include <QString>

namespace EntradasCodigo {

QString Entrada(int codigo, const QString& texto, QStringView separador = u" - ");
// 0 when the first two characters are no number.
int Codigo(const QString& entrada);

}  // namespace EntradasCodigo
