#pragma once
// An entry box whose value becomes an amount in a record. It takes the keys of
// a number (digits, "-", one decimal comma typed as "," or "."), and on leaving
// a text that reads as money (MoneyText) is written "0.00"; any other text
// stays exactly as typed, never rounded to an amount the user did not type,
// for the window to refuse with MoneyText's message when it reads the box.
class Txt;

namespace MoneyBox {

void prepare(Txt& box);

}  // namespace MoneyBox
