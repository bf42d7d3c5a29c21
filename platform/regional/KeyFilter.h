#pragma once
// The numeric key filter of entry boxes, for typed character codes: digits,
// Enter (13), Backspace (8) and "-" (45) pass; where the decimal separator is
// ",", both "," and "." type "," (a Portuguese keyboard types the comma, the
// keypad the point); where it is ".", "." passes and "," is cancelled; every
// other key, the clipboard shortcuts' control characters among them, becomes 0
// (cancelled).
#include <QChar>
#include <QStringView>
#include <QtGlobal>

namespace KeyFilter {

qint16 numericKey(qint16 key, QChar decimalSeparator);
// Under the regional profile's decimal separator.
qint16 numericKey(qint16 key);

// As above for a key typed into `text` (the box's text less the selection the
// key replaces): a second decimal separator in the same text is cancelled.
qint16 numericKey(qint16 key, QStringView text, QChar decimalSeparator);
qint16 numericKey(qint16 key, QStringView text);

}  // namespace KeyFilter
