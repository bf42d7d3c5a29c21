#pragma once
// The mobile numbers of the SMS windows: which members are listed at all, how
// the typed number is cleaned, when it counts as a valid mobile number, the
// looser rule of a member added by hand, and the number as the gateway gets it.
#include <QString>

namespace NumerosSms {

// A member is listed only when his trimmed number is not blank and has at
// least nine characters.
bool Listavel(const QString& telemovel);

// The trimmed number without spaces, commas and points (what the grid shows).
QString Limpar(const QString& telemovel);

// A cleaned number is valid when it is a number of at least nine characters
// that begins "91", "92", "93", "96" or "+", and is not a number beginning
// with "9" longer than nine characters: nine national digits or "+" and the
// international number.
bool Valido(const QString& limpo);

// A member chosen by hand: the trimmed number as typed (nothing removed) is a
// number of at least nine characters beginning "91", "92", "93", "96" or "+".
bool ValidoManual(const QString& telemovel);

// The number the gateway gets: an international number ("+...") as it is, a
// national one after the country prefix (its blanks removed).
QString Internacional(const QString& numero, const QString& pais);

// The message for one recipient: "[Saldo]" and "[N]" (any letter case) take
// the row's balance and member number.
QString Personalizar(const QString& mensagem, const QString& saldo, const QString& numSocio);

inline constexpr int MaximoCaracteres = 160;

}  // namespace NumerosSms
