#pragma once
// Code tables shown in drop-down lists (categories, collectors, movement
// descriptions): each entry is the code in (at least) two digits, a separator
// and the text; the code is read back from the entry's leading digits.
#include <QString>

namespace EntradasCodigo {

QString Entrada(int codigo, const QString& texto, QStringView separador = u" - ");
// The number in the entry's first two characters, 0 when they are no number;
// an entry that starts with three digits or more (a code above 99) gives all
// its leading digits, so "100 - Nome" is 100 and not 10.
int Codigo(const QString& entrada);

}  // namespace EntradasCodigo
