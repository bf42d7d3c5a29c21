#pragma once
// Money added and compared in whole cents. Amounts are stored as binary
// fractions (2,10 is 2.10000000000000008...), so twelve quotas of 2,10 less
// four payments of 6,30 leave a trace that an exact comparison takes for a
// debt, listed as "0,00" to collect. Wherever a sum decides or shows
// something, each amount is taken to whole cents first and the sum is kept in
// cents; a sum handed on as euros (euros()) is the double nearest to its cents,
// so two such sums, or a sum and a bound read as money, compare as their cents.
//
// A stored amount that is not finite or lies beyond ±999.999.999,99 (the
// largest single amount the system posts) is damaged: it has no cents, and
// the pass that meets it leaves it out (ValoresLidos in core/records).
#include <QStringView>
#include <QtGlobal>
#include <optional>

namespace Cents {

// 999.999.999,99
inline constexpr qint64 Maximum = 99'999'999'999;

namespace Detail {
// of() for the amounts its inline part leaves: near a half cent, near the
// ceiling, damaged.
std::optional<qint64> ofCareful(double euros);
}  // namespace Detail

// The whole cents of an amount as the program shows it (Regional's "0.00":
// halves away from zero, decided on the amount as written), so that a row's
// amount and what it adds to a sum never differ; none when it is damaged.
// Inline, as every pass over the ledger takes each amount through it: an
// amount well within the ceiling and not near a half cent is rounded here.
inline std::optional<qint64> of(double euros)
{
    const double scaled = euros * 100;
    if (scaled > -9e10 && scaled < 9e10) {
        const auto whole = qint64(scaled);  // toward zero
        const double part = scaled - double(whole);
        if (part < 0.499999 && part > -0.499999)
            return whole;
        if (part > 0.500001)
            return whole + 1;
        if (part < -0.500001)
            return whole - 1;
    }
    return Detail::ofCareful(euros);
}

// The cents of an amount as a report shows it ("1.234,50", "-3,00",
// "12,50 €"); none for a text that is no amount (an empty cell, "danificado").
std::optional<qint64> ofShown(QStringView text);

// The cents of a stored total or sum (an account's totals): finite and a
// whole number of cents a double holds exactly (Quantia::MaximoSoma); a
// total of sound amounts may pass a single amount's ceiling.
std::optional<qint64> ofTotal(double euros);

// The cents of a sum, or of a typed bound of a range of balances, held as
// euros: as of(), but a value beyond the ceiling of a single amount is no
// damage here (a bound far beyond it stands beyond every sum); a NaN is 0.
qint64 ofSum(double euros);

constexpr double euros(qint64 cents) { return double(cents) / 100; }

}  // namespace Cents
