#pragma once
#include <QString>

namespace PrimUltNome {
// First and last word; the caller's name is trimmed too.
QString PrimeiroUltimoNome(QString& name);
// The text before the first blank; the whole name when that is empty.
QString PrimeiroNome(const QString& name);
}  // namespace PrimUltNome
