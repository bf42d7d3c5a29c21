#include "platform/regional/MoneyText.h"

#include "platform/regional/Regional.h"
#include "platform/regional/StrictNumber.h"

#include <cmath>
#include <optional>

namespace MoneyText {

namespace {

// Decimal places of the text that are not trailing zeros ("12,500" has one).
qsizetype significantDecimals(QStringView text)
{
    const qsizetype comma = text.indexOf(Regional::decimalSeparator());
    if (comma < 0)
        return 0;
    qsizetype end = comma + 1;
    while (end < text.size() && text[end].isDigit())
        ++end;
    qsizetype last = end;
    while (last > comma + 1 && text[last - 1] == u'0')
        --last;
    return last - comma - 1;
}

Failure refusal(const QString& box, QStringView text, const QString& why)
{
    return {0, QStringLiteral("O valor indicado em \"%1\" (%2) %3").arg(box, text.trimmed().toString(), why)};
}

}  // namespace

Failure read(QStringView text, const QString& box, double& value, Sign sign)
{
    const std::optional<double> number = StrictNumber::read(text);
    if (!number || !std::isfinite(*number))
        return refusal(box, text, QStringLiteral("não é um número."));
    if (significantDecimals(text) > 2)
        return refusal(box, text, QStringLiteral("tem mais de duas casas decimais."));
    if (*number < 0 && sign == Sign::PositiveOnly)
        return refusal(box, text, QStringLiteral("não pode ser negativo."));
    if (std::abs(*number) > Maximo)
        return refusal(box, text, QStringLiteral("excede o máximo de %1.").arg(Regional::formatCurrency(Maximo)));
    value = Regional::roundHalfEven(*number, 2) + 0.0;  // + 0.0: no negative zero
    return {};
}

Failure readOptional(QStringView text, const QString& box, double& value, Sign sign)
{
    if (text.trimmed().isEmpty()) {
        value = 0;
        return {};
    }
    return read(text, box, value, sign);
}

}  // namespace MoneyText
