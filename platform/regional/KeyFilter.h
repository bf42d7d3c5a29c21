#pragma once
// The numeric key filter of entry boxes, for typed character codes: digits,
// Enter (13), Backspace (8) and "-" (45) pass; "." types the decimal separator
// where that is "," and stays "." where that is "."; every other key, the
// clipboard shortcuts' control characters among them, becomes 0 (cancelled).
#include <QChar>
#include <QtGlobal>

namespace KeyFilter {

qint16 numericKey(qint16 key, QChar decimalSeparator);
// Under the regional profile's decimal separator.
qint16 numericKey(qint16 key);

}  // namespace KeyFilter
