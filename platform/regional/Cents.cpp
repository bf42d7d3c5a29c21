#include "platform/regional/Cents.h"

#include "platform/regional/Regional.h"

#include <cmath>

namespace Cents {

namespace {

// The cents of any finite amount within ±1e13 euros; none beyond.
std::optional<qint64> centimos(double euros)
{
    const double scaled = euros * 100;
    // Also false for a NaN; the bound keeps llround within range.
    if (!(std::fabs(scaled) < 1e15))
        return std::nullopt;
    // Near a half cent the amount as written decides, as where it is shown.
    if (std::fabs(std::fabs(scaled - std::trunc(scaled)) - 0.5) < 1e-6) {
        QString shown = Regional::formatNumber(euros, u"0.00");
        shown.remove(Regional::decimalSeparator());
        return shown.toLongLong();
    }
    return std::llround(scaled);
}

}  // namespace

namespace Detail {

std::optional<qint64> ofCareful(double euros)
{
    const std::optional<qint64> cents = centimos(euros);
    if (!cents || *cents > Maximum || *cents < -Maximum)
        return std::nullopt;
    return cents;
}

}  // namespace Detail

std::optional<qint64> ofTotal(double euros)
{
    constexpr qint64 limite = (qint64(1) << 53) - 1;
    const std::optional<qint64> cents = centimos(euros);
    if (!cents || *cents > limite || *cents < -limite)
        return std::nullopt;
    return cents;
}

qint64 ofSum(double euros)
{
    constexpr qint64 beyond = qint64(1) << 60;
    if (std::isnan(euros))
        return 0;
    if (const std::optional<qint64> cents = centimos(euros))
        return *cents;
    return euros > 0 ? beyond : -beyond;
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
