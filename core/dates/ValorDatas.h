#pragma once
// Dates travel as "dd-mm-yyyy" texts; they are compared through their day number.
#include <QString>

namespace ValorDatas {
// The day number (days since 30-12-1899) of a date text; 0 when it is no date.
double ValorData(const QString& text);
}  // namespace ValorDatas
