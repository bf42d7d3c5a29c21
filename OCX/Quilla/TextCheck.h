#pragma once
// The check a text box makes of its text when the focus leaves: a text that is
// no date (or no number) under the regional profile goes back to the text the
// box held on entry, and what then reads as one is rewritten in the box's
// pattern. A text that still reads as none, and every text under an empty
// pattern, stays as it is.
#include "OCX/Quilla/QuillaExport.h"

#include <QDate>
#include <QString>

namespace TextCheck {

// "dd" the day and "mm" the month in two digits, "yyyy" the year in four (any
// letter case); every other character stands as written.
QUILLA_EXPORT QString formatDate(const QDate& date, const QString& pattern);

QUILLA_EXPORT QString checkedDate(const QString& text, const QString& entry, const QString& pattern);
// Number patterns as the regional profile writes them ("###,##0.00", "0.0", "00000");
// the text is read strictly ("12.50" is no number: "." only groups thousands).
QUILLA_EXPORT QString checkedNumber(const QString& text, const QString& entry, const QString& pattern);

}  // namespace TextCheck
