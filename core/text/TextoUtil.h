#pragma once
#include <QString>

namespace Conv_Maiusculas {
// mode 1 upper case, 2 lower case, 3 proper case keeping name particles
// ("da", "de", "van", ...) in lower case; blanks are kept exactly.
QString ConverterMaiusculas(const QString& text, qint16 mode);
}  // namespace Conv_Maiusculas

namespace LocalidadeSemCodPostal {
// "1000-001 LISBOA" -> "LISBOA"
QString LocalidadeSemCodigo(const QString& locality);
// "1000-001 LISBOA" -> "1000-001 "
QString CodigoPostal(const QString& locality);
}  // namespace LocalidadeSemCodPostal

namespace NumeroTextoBox {
// The numeric key filter of entry boxes (KeyFilter::numericKey): digits, Enter,
// Backspace and "-" pass; "," and "." type the decimal separator where that is
// ","; anything else becomes 0. The result is also left in `key`.
qint16 TeclaNumerica(qint16& key);
qint16 TeclaNumerica(qint16& key, QChar decimalSeparator);
// The same for a key typed into `texto` (the box's text less the selection the
// key replaces): a second decimal separator is cancelled.
qint16 TeclaNumerica(qint16& key, const QString& texto);
}  // namespace NumeroTextoBox
