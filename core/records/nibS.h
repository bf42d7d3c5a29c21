#pragma once
// Check digits of Portuguese bank and tax identifiers: the NIB (bank 4, branch 4,
// account 11, check digits 2), the company reference of a direct debit, the
// Multibanco payment reference and the tax number (NIF). The first three use
// ISO 7064 MOD 97-10: the digits followed by "00" are taken mod 97 and the check
// value is 98 minus that remainder, so it lies in 2..98. The routines keep no
// state and touch no file.
#include <QString>
#include <array>

namespace nibS {

// The bank codes a NIB may begin with, compared as numbers with its first four
// characters (35 is the prefix "0035").
inline constexpr std::array<int, 59> CodigosBancoNIB = {
    3,  5,  7,  8,  10, 12, 14, 16, 18, 19, 22, 23, 25, 27,  29,  32,  33,  34,  35,  36,
    38, 40, 43, 45, 46, 47, 48, 49, 55, 57, 58, 59, 60, 61,  63,  64,  65,  67,  69,  70,
    73, 76, 78, 79, 81, 82, 85, 86, 89, 92, 97, 98, 99, 145, 151, 158, 160, 246, 848};

enum : int { NIBValido = 0, NIBDigitosErrados = 1, NIBForaDoIntervalo = 2, NIBBancoDesconhecido = 3 };

// 0 valid; 1 the check digits (characters 20-21) are wrong; 2 the text is not
// exactly 21 digits, or its bank code is "0000" (below 10^17); 3 the bank code is
// not in CodigosBancoNIB.
int ValidaNIB(const QString& nib);

// The check value (2..98) of the first 19 digits; a missing or non-digit
// character counts as 0. No range or bank test.
int DigitosNIB(const QString& digits);

// The company reference of a direct debit: `reference` followed by its two
// check digits, computed over the creditor entity code (6 digits) and the
// reference (9 digits). The caller's `entity` becomes its six-digit form
// ("12345" -> "012345") when it is a number, and stays as it was otherwise.
QString RefADC(QString& entity, const QString& reference);

// The two check digits of a Multibanco reference of 20 digits; missing places
// count as 0.
QString DigitosRefMB(const QString& digits);

// True when the last character of the text is the mod-11 check digit of the first 8.
bool ValidaNIF(const QString& nif);

// The leading number of the first 8 characters in eight digits, followed by its check digit.
QString GeraNIF(const QString& nif);

}  // namespace nibS
