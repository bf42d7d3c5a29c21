#include "platform/regional/Cents.h"

#include "platform/regional/Regional.h"

#include <cmath>

namespace Cents {

std::optional<qint64> of(double euros)
{
    const double scaled = euros * 100;
    // Also false for a NaN; the bound keeps llround within range.
    if (!(std::fabs(scaled) < 1e13))
        return std::nullopt;
    qint64 cents = std::llround(scaled);
    // Near a half cent the decimal form decides, halves to even.
    if (std::fabs(std::fabs(scaled - std::trunc(scaled)) - 0.5) < 1e-6)
        cents = std::llround(Regional::roundHalfEven(euros, 2) * 100);
    if (cents > Maximum || cents < -Maximum)
        return std::nullopt;
    return cents;
}

std::optional<qint64> ofShown(QStringView text)
{
    QStringView t = text.trimmed();
    if (t.endsWith(u'€'))
        t = t.chopped(1).trimmed();
    const std::optional<double> v = Regional::parseNumber(t);
    return v ? of(*v) : std::nullopt;
}

}  // namespace Cents
