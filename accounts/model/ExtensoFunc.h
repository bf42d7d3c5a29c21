#pragma once
// An amount of euros in Portuguese words, as every receipt states its total
// twice: "Mil duzentos e trinta e quatro euros e cinquenta e seis cêntimos".
// Pure functions; the only outside input is the year of today's date (before
// 2002 the cents are "centavos").
#include <QString>

namespace ExtensoFunc {

// The largest amount spoken: thousands of millions ("mil milhões") and up. A
// payment above it is refused before it is posted (PaymentPosting).
inline constexpr double Maximo = 999999999999.99;

// The amount rounded to whole cents (half a cent away from zero, from the
// amount's decimal form: 1.005 gives 1,01) in words with euros and cents,
// first letter capital; the empty text for an amount that rounds to 0, for a
// negative amount and for one above Maximo, which have no words.
QString ValorPorExtenso(double valor);

// A plain number in lower-case words, the two decimals spoken as hundredths:
// 5.25 is "cinco e vinte e cinco centésimos".
QString NumeroPorExtenso(double numero);

}  // namespace ExtensoFunc
