#pragma once
// The bound a range list gives (categories, collectors): the number before
// " - " in its entry ("07 - Cobrador" is 7, "120 - Sede" is 120), so a code of
// three digits or more is not cut to its first two. 0 when there is none.
#include <QString>

int LimiteAntesDoTraco(const QString& entrada);
