#pragma once
// An entry box whose value becomes an amount in a record or selects by amount.
// Its text stays as the user typed it: no key is filtered or changed, since
// the amount is read whole (MoneyText) and a key rule that turned a typed "."
// into "," made "1.000" one euro. Pasted or dropped text is read whole before
// it lands: text the reader refuses is not cut down to its digits, the box
// keeps what it held and the reader's message says why, naming the box. On
// leaving, a text the box takes is written "0.00"; any other text stays
// exactly as typed, for the window to refuse with the same message when it
// reads the box.
#include "platform/regional/MoneyText.h"

#include <QString>

class QWidget;
class Txt;

namespace MoneyBox {

// `name` is the name the user reads beside the box, as the window's reading
// of the box gives it to MoneyText; `sign` the amounts the box takes.
void prepare(Txt& box, const QString& name, MoneyText::Sign sign = MoneyText::Sign::PositiveOnly);

// The amount of a prepared box, read with its name and sign; an empty box is 0
// (a box left empty asks for nothing). A refusal leaves the value untouched.
Failure read(const Txt& box, double& value);
Failure read(const Txt& box, qint64& cents);
// read(), a refusal told over `owner` with the box given the focus: false.
bool readOrTell(QWidget* owner, Txt& box, double& value);
bool readOrTell(QWidget* owner, Txt& box, qint64& cents);

}  // namespace MoneyBox
