#include "platform/regional/StrictNumber.h"

#include <QRegularExpression>
#include <QString>

namespace StrictNumber {

std::optional<double> read(QStringView text)
{
    // Whole part: plain digits, or groups of three after a first group of one to
    // three that does not start with 0; then an optional decimal part.
    static const QRegularExpression number(QStringLiteral(
        "^\\s*([-+]?)\\s*([0-9]*|[1-9][0-9]{0,2}(?:\\.[0-9]{3})+)(?:,([0-9]*))?\\s*(-?)\\s*$"));
    const QRegularExpressionMatch m = number.match(text.toString());
    if (!m.hasMatch())
        return std::nullopt;
    const QString whole = m.captured(2).remove(u'.');
    const QString fraction = m.captured(3);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    const bool leadingSign = !m.captured(1).isEmpty();
    const bool trailingMinus = !m.captured(4).isEmpty();
    if (leadingSign && trailingMinus)
        return std::nullopt;
    const double value = QString(whole + u'.' + fraction).toDouble();
    return m.captured(1) == u"-" || trailingMinus ? -value : value;
}

std::optional<double> readMeasure(QStringView text)
{
    QString decimal = text.toString();
    decimal.replace(u'.', u',');
    if (decimal.count(u',') > 1)
        return std::nullopt;
    return read(decimal);
}

}  // namespace StrictNumber
