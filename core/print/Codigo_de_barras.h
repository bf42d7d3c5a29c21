#pragma once
// EAN-13 check digits and the completion of typed or scanned codes to 13 digits.
// Characters that are not digits count 0; nothing here fails.
#include <QString>

namespace Codigo_de_barras {

// The first 12 characters as a 12-digit number (leading zeros; a text that is
// not a number is taken as it is) followed by the EAN-13 check digit.
QString Ean13Completo(const QString& digitos);
// The check digit alone.
QString Ean13DigitoControlo(const QString& digitos);

// Fewer than 8 or exactly 12 characters: completed with its check digit;
// 8 to 11 or 13 and more: taken as it is. Then formatted to 13 digits.
QString FormatarEan13(const QString& codigo);
// As FormatarEan13; a code that begins with "2" (an in-store code) keeps only
// its first 7 characters, formatted to 13 digits.
QString CompletarEan13(const QString& codigo);
// A 12-character code that begins with "0" is taken as complete and gets
// another "0" in front; then as CompletarEan13.
QString NormalizarEan13(const QString& codigo);

// A number written with at least `largura` digits (leading zeros); a text that
// is not a number is returned as it is.
QString comZeros(const QString& texto, int largura);

}  // namespace Codigo_de_barras
