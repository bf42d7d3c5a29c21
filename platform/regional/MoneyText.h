#pragma once
// Reads an amount of money the user typed or pasted into a box whose value
// becomes an amount in a record or selects by amount (a debit, a credit, a
// payment, a fixed amount, a range of balances). The text is read whole, the
// way a Portuguese user writes it and the program shows it:
//
//   ","  the decimal separator ("12,50", ",5", "1.234,56");
//   "."  between groups of exactly three digits, the thousands separator
//        ("1.000", "12.345.678,90"); a single "." followed by one or two
//        digits, with no ",", the decimal point of the numeric keypad
//        ("12.50", "12.5");
//   a leading "-" or "+", blanks around, and the euro sign after the amount
//   (" 12,50 €") are allowed.
//
// Anything else is refused, with a Portuguese text that names the box and
// quotes the text exactly as typed: more than two decimals, zeros included
// ("1,000", "12,505"), any other shape ("1.0000", "1.23.4", "1e3", "12,50-",
// "--5", "Quota 2024/01 10,00"), a negative amount where the box takes only
// positive ones, or an amount above the largest single amount the system
// posts (Cents::Maximum). A refusal leaves the value untouched. Reading the
// digits of a text that is not an amount, or counting a trailing zero as no
// decimal, would post an amount the user never typed.
#include "platform/Failure.h"

#include <QString>
#include <QStringView>

namespace MoneyText {

enum class Sign { PositiveOnly, Any };

// `box` is the name the user reads beside the box ("Valor").
Failure read(QStringView text, const QString& box, double& value, Sign sign = Sign::PositiveOnly);
Failure readCents(QStringView text, const QString& box, qint64& cents, Sign sign = Sign::PositiveOnly);
// As read, but an empty (or blank) text is 0: a box left empty asks for nothing.
Failure readOptional(QStringView text, const QString& box, double& value, Sign sign = Sign::PositiveOnly);
Failure readOptionalCents(QStringView text, const QString& box, qint64& cents, Sign sign = Sign::PositiveOnly);

}  // namespace MoneyText
