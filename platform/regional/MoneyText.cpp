/*
 * Turns typed text into whole cents, or refuses it with a message when its shape, sign or size is
 * wrong. Parsing happens in readCents alone: read calls it and converts the cents to euros, and
 * the two optional forms answer blank text with 0 before passing anything else on. The output is
 * written only on success, so a caller tests the returned Failure before using it.
 */
#include "platform/regional/MoneyText.h"

#include "platform/regional/Cents.h"
#include "platform/regional/Regional.h"

#include <QRegularExpression>

namespace MoneyText {

namespace {

Failure refusal(const QString& box, QStringView text, const QString& why)
{
    // The three texts go in through one arg call, which replaces the markers in a single pass, so
    // a "%1" typed by the user stays as typed.
    return {0, QStringLiteral("O valor indicado em \"%1\" (%2) %3").arg(box, text.toString(), why)};
}

}  // namespace

Failure readCents(QStringView text, const QString& box, qint64& cents, Sign sign)
{
    // Whole part: plain digits, or groups of three after a first group of one
    // to three that does not start with 0; then the decimals after ",". Or
    // digits, the keypad's "." and one or two decimals.
    static const QRegularExpression comma(QStringLiteral("^([0-9]*|[1-9][0-9]{0,2}(?:\\.[0-9]{3})+)(?:,([0-9]*))?$"));
    static const QRegularExpression keypad(QStringLiteral("^([0-9]*)\\.([0-9]{1,2})$"));
    QStringView t = text.trimmed();
    if (t.endsWith(u'€'))
        t = t.chopped(1).trimmed();
    const bool negative = t.startsWith(u'-');
    if (negative || t.startsWith(u'+'))
        t = t.mid(1);
    QRegularExpressionMatch m = comma.match(t.toString());
    if (!m.hasMatch())
        m = keypad.match(t.toString());
    const QString whole = m.captured(1).remove(u'.'), decimals = m.captured(2);
    if (!m.hasMatch() || (whole.isEmpty() && decimals.isEmpty()))
        return refusal(box, text, QStringLiteral("não é um número."));
    if (decimals.size() > 2)
        return refusal(box, text, QStringLiteral("tem mais de duas casas decimais."));
    qsizetype zeros = 0;
    while (zeros < whole.size() && whole[zeros] == u'0')
        ++zeros;
    // Leading zeros go first so that the digit count tells the size: "0000000012" counts as 2
    // digits, not 10.
    const QStringView digits = QStringView(whole).mid(zeros);
    const bool beyond = digits.size() > 9;  // above 999.999.999 whatever the decimals
    // Two zeros are added to the decimals and two digits kept, so "12,5" gives 1200 + 50 = 1250
    // cents. With at most nine whole digits the product stays far inside qint64.
    qint64 c = beyond ? 0 : digits.toLongLong() * 100 + QString(decimals + QStringLiteral("00")).left(2).toLongLong();
    // "-0,00" passes as zero; beyond is tested too, because c is 0 in that case.
    if (negative && sign == Sign::PositiveOnly && (beyond || c != 0))
        return refusal(box, text, QStringLiteral("não pode ser negativo."));
    if (beyond || c > Cents::Maximum)
        return refusal(box, text,
                       QStringLiteral("excede o máximo de %1.")
                           .arg(Regional::formatCurrency(*Quantia::deCentimos(Cents::Maximum))));
    cents = negative ? -c : c;
    return {};
}

Failure read(QStringView text, const QString& box, double& value, Sign sign)
{
    qint64 cents = 0;
    const Failure f = readCents(text, box, cents, sign);
    if (!f)
        value = Cents::euros(cents);
    return f;
}

Failure readOptionalCents(QStringView text, const QString& box, qint64& cents, Sign sign)
{
    if (text.trimmed().isEmpty()) {
        cents = 0;
        return {};
    }
    return readCents(text, box, cents, sign);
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
