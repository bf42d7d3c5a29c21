/*
 * Settles what a box's text becomes after a date or number check: the text itself if it reads,
 * else the entry text, rewritten when a pattern is given.
 */
#include "OCX/Quilla/TextCheck.h"

#include "platform/regional/Regional.h"
#include "platform/regional/StrictNumber.h"

namespace TextCheck {

QString formatDate(const QDate& date, const QString& pattern)
{
    QString out;
    // Letter runs that match no field are copied singly: 5 March 2024 gives "05-03-2024" under
    // "dd-mm-yyyy", but "d/m/yy" comes out unchanged.
    for (qsizetype i = 0; i < pattern.size();) {
        const QStringView rest = QStringView(pattern).mid(i);
        if (rest.startsWith(u"yyyy", Qt::CaseInsensitive)) {
            out += QStringLiteral("%1").arg(date.year(), 4, 10, QChar(u'0'));
            i += 4;
        } else if (rest.startsWith(u"dd", Qt::CaseInsensitive)) {
            out += QStringLiteral("%1").arg(date.day(), 2, 10, QChar(u'0'));
            i += 2;
        } else if (rest.startsWith(u"mm", Qt::CaseInsensitive)) {
            out += QStringLiteral("%1").arg(date.month(), 2, 10, QChar(u'0'));
            i += 2;
        } else {
            out += pattern.at(i++);
        }
    }
    return out;
}

QString checkedDate(const QString& text, const QString& entry, const QString& pattern)
{
    const QString kept = Regional::parseDate(text) ? text : entry;
    // Read again because the entry text may be no date either; it then comes back unformatted, and
    // the empty optional is not dereferenced.
    const std::optional<QDate> date = Regional::parseDate(kept);
    return pattern.isEmpty() || !date ? kept : formatDate(*date, pattern);
}

QString checkedNumber(const QString& text, const QString& entry, const QString& pattern)
{
    const QString kept = StrictNumber::read(text) ? text : entry;
    const std::optional<double> number = StrictNumber::read(kept);
    return pattern.isEmpty() || !number ? kept : Regional::formatNumber(*number, pattern);
}

}  // namespace TextCheck
