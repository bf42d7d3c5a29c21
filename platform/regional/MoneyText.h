#pragma once
// Reads an amount of money the user typed into a box whose value becomes an
// amount in a record (a debit, a credit, a payment, a fixed amount, a range of
// balances). The text is read strictly (StrictNumber: "12.50" is no number,
// never 1.250,00), and it is refused, with a Portuguese text that names the
// box, when it is no number, holds a fraction of a cent ("12,505"), is
// negative where the box takes only positive amounts, or is above the largest
// single amount the system posts. A refusal leaves `value` untouched.
#include "platform/Failure.h"

#include <QString>
#include <QStringView>

namespace MoneyText {

// The largest single amount a box takes.
inline constexpr double Maximo = 999999999.99;

enum class Sign { PositiveOnly, Any };

// `box` is the name the user reads beside the box ("Valor").
Failure read(QStringView text, const QString& box, double& value, Sign sign = Sign::PositiveOnly);
// As read, but an empty (or blank) text is 0: a box left empty asks for nothing.
Failure readOptional(QStringView text, const QString& box, double& value, Sign sign = Sign::PositiveOnly);

}  // namespace MoneyText
