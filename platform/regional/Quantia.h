#pragma once
// An amount of money that may be put into words. It holds whole cents and can
// only be made from a sound amount: a stored amount that is damaged (not
// finite, or beyond what it may be) has no Quantia, so no writer can turn it
// into "nan,00 €", "inf,00 €" or a figure of sixty digits. The currency form
// (Regional::formatCurrency) takes nothing else.
//
// A single stored amount is sound within ±999.999.999,99 (Cents::of). A stored
// total or a sum is judged by its own bound: any whole number of cents a
// double holds exactly, the most that sound amounts can ever add up to here.
#include "platform/regional/Cents.h"

#include <QtGlobal>
#include <optional>

class Quantia {
public:
    // 2^53 - 1 cents: beyond it a double no longer holds every cent.
    static constexpr qint64 MaximoSoma = (qint64(1) << 53) - 1;

    // Cents summed by the program (within ±MaximoSoma).
    static std::optional<Quantia> deCentimos(qint64 centimos)
    {
        if (centimos > MaximoSoma || centimos < -MaximoSoma)
            return std::nullopt;
        return Quantia(centimos);
    }
    // A single stored amount (a movement's, a document line's).
    static std::optional<Quantia> deValor(double euros)
    {
        const std::optional<qint64> c = Cents::of(euros);
        return c ? std::optional<Quantia>(Quantia(*c)) : std::nullopt;
    }
    static Quantia zero() { return Quantia(0); }

    qint64 centimos() const { return m_centimos; }
    double euros() const { return Cents::euros(m_centimos); }

    bool operator==(const Quantia&) const = default;

private:
    explicit Quantia(qint64 centimos) : m_centimos(centimos) {}
    qint64 m_centimos;
};
