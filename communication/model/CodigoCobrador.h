#pragma once
// The code of an entry of a collector list ("07 - Nome", "123 - Nome"): the
// number written before " - ". Reading only the first two characters would
// take collector 123 for 12, so a bound above 99 would select the wrong
// collectors.
#include <QString>

namespace CodigoCobrador {

// The whole number before the first " - " (the whole entry when it has none),
// blanks around it ignored; 0 when that text is no whole number.
int Codigo(const QString& entrada);

}  // namespace CodigoCobrador
