/*
 * Formats and parses the profile's numbers and dates. formatNumber splits a pattern into sections,
 * parses each into a Section, and joins prefix, rounded digits and suffix; formatCurrency is one
 * fixed pattern over it. parseNumber and parseDate try quick readings of common shapes before a
 * general one, and both ways must agree on the result. parseDateTime cuts off the time and leaves
 * the rest to parseDate. The last parsed pattern is kept between calls, one for each thread.
 */
#include "platform/regional/Regional.h"

#include "platform/time/Clock.h"

#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

const QDate kEpoch(1899, 12, 30);

// One section of a pattern, taken apart. For "#,##0.00 €" that is an empty prefix, the suffix "
// €", grouping on, minInt 1, and minFrac and maxFrac 2.
struct Section {
    QString prefix, suffix;
    bool grouping = false;
    bool hasPoint = false;
    bool percent = false;
    int minInt = 0;
    int minFrac = 0;
    int maxFrac = 0;
};

Section parseSection(QStringView pat)
{
    Section s;
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < pat.size(); ++i) {
        const QChar c = pat[i];
        if (c == u'#' || c == u'0' || c == u'.' || c == u',') {
            if (first < 0)
                first = i;
            // The number part ends at the last "#", "0" or "."; a comma after that does not extend
            // it and so falls into the suffix.
            if (c != u',' && c != u'.')
                last = i;
            if (c == u'.')
                last = std::max(last, i);
        }
    }
    if (first < 0) {
        s.prefix = pat.toString();
        return s;
    }
    s.prefix = pat.left(first).toString();
    s.suffix = pat.mid(last + 1).toString();
    bool inFrac = false;
    for (qsizetype i = first; i <= last; ++i) {
        const QChar c = pat[i];
        if (c == u'.') {
            inFrac = true;
            s.hasPoint = true;
        } else if (c == u',') {
            if (!inFrac)
                s.grouping = true;
        } else if (c == u'0') {
            inFrac ? (++s.minFrac, ++s.maxFrac) : ++s.minInt;
        } else if (c == u'#') {
            if (inFrac)
                ++s.maxFrac;
        }
    }
    s.percent = s.prefix.contains(u'%') || s.suffix.contains(u'%');
    return s;
}

// The value's decimal digits rounded half away from zero at `decimals`, read
// from its 15-significant-digit form so that 0,125 and 2,675 round as typed.
// Plain chars: listings format hundreds of thousands of amounts.
void roundedDigits(double value, int decimals, std::string& intPart, std::string& fracPart)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", std::fabs(value));
    std::string_view txt(buf);
    // %.15g turns to exponent form from 1e15 up and below 0.0001, where digits cannot be cut by
    // position, so the value is printed again in fixed form with two decimals more than asked, 30
    // at most.
    if (txt.find_first_of("eE") != std::string_view::npos) {
        std::snprintf(buf, sizeof buf, "%.*f", std::min(decimals + 2, 30), std::fabs(value));
        txt = buf;
    }
    const size_t dot = txt.find('.');
    std::string digits(txt.substr(0, dot));
    const std::string_view fp = dot == std::string_view::npos ? std::string_view() : txt.substr(dot + 1);
    // The first dropped digit alone decides, and the sign is already gone, so halves go away from
    // zero: 2.675 at 2 decimals has "675" after the point, its third digit is 5, and "267" becomes
    // "268".
    const bool up = fp.size() > size_t(decimals) && fp[size_t(decimals)] >= '5';
    digits += fp.substr(0, size_t(decimals));
    digits.append(size_t(decimals) - std::min(fp.size(), size_t(decimals)), '0');
    if (up) {
        // The carry runs left over the nines; if it passes the first digit, a 1 goes in front, so
        // 9.995 at 2 decimals goes from "999" to "1000" and splits into "10" and "00".
        ptrdiff_t i = ptrdiff_t(digits.size()) - 1;
        for (; i >= 0; --i) {
            if (digits[size_t(i)] == '9') {
                digits[size_t(i)] = '0';
            } else {
                ++digits[size_t(i)];
                break;
            }
        }
        if (i < 0)
            digits.insert(digits.begin(), '1');
    }
    intPart.assign(digits, 0, digits.size() - size_t(decimals));
    fracPart.assign(digits, digits.size() - size_t(decimals));
    // At least one digit stays, so a whole part of zeros ends as "0", which formatNumber tests
    // for.
    const size_t zeros = std::min(intPart.find_first_not_of('0'), intPart.size() - 1);
    intPart.erase(0, zeros);
}

QStringList splitSections(QStringView pattern)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    for (QChar c : pattern) {
        if (c == u'"')
            quoted = !quoted;
        if (c == u';' && !quoted) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last section is added even when empty, so there is at least one and index 0 is valid in
    // formatNumber whatever the pattern.
    out << cur;
    return out;
}

QString literal(const QString& s)
{
    QString out = s;
    out.remove(u'"');
    return out;
}

}  // namespace

namespace Regional {

QChar decimalSeparator() { return u','; }
QChar groupSeparator() { return u'.'; }

QString formatNumber(double value, QStringView pattern)
{
    // A picture is read once while the same one is asked again (a listing
    // formats every amount of a column with one picture).
    struct Picture {
        QString pattern;
        QStringList sections;
        std::vector<Section> parsed;
        std::vector<QString> prefix, suffix;
    };
    // One picture for each thread needs no lock. The references taken into it further down hold
    // because nothing in the same call rebuilds it after the check that follows.
    thread_local Picture last;
    if (last.sections.isEmpty() || pattern != last.pattern) {
        last.pattern = pattern.toString();
        last.sections = splitSections(pattern);
        last.parsed.clear();
        last.prefix.clear();
        last.suffix.clear();
        for (const QString& section : std::as_const(last.sections)) {
            last.parsed.push_back(parseSection(section));
            last.prefix.push_back(literal(last.parsed.back().prefix));
            last.suffix.push_back(literal(last.parsed.back().suffix));
        }
    }
    size_t chosen = 0;
    bool showMinus = value < 0;
    // A negative value with a section of its own loses the minus, since that section shows the
    // sign in its own way: -5 under "0.00;(0.00)" gives "(5,00)". An empty second section falls
    // back to the first, with the minus.
    if (value < 0 && last.sections.size() > 1 && !last.sections[1].isEmpty()) {
        chosen = 1;
        showMinus = false;
    } else if (value == 0 && last.sections.size() > 2 && !last.sections[2].isEmpty()) {
        chosen = 2;
    }
    const Section& s = last.parsed[chosen];
    if (s.percent)
        value *= 100;

    std::string ip, fp;
    roundedDigits(value, s.maxFrac, ip, fp);
    // Drops the zeros that "#" places leave: 1.5 under "0.0#" is rounded to the decimals "50" and
    // shown as "1,5".
    while (fp.size() > size_t(s.minFrac) && fp.back() == '0')
        fp.pop_back();
    if (ip == "0" && s.minInt == 0)
        ip.clear();
    if (ip.size() < size_t(s.minInt))
        ip.insert(0, size_t(s.minInt) - ip.size(), '0');
    if (s.grouping) {
        // Works from the right, so that an insertion does not shift the positions still to come:
        // "1234567" gets its points at 4 and then 1. The test i > 0 keeps a point off the front of
        // "123".
        for (ptrdiff_t i = ptrdiff_t(ip.size()) - 3; i > 0; i -= 3)
            ip.insert(size_t(i), 1, groupSeparator().toLatin1());
    }
    const auto nonZero = [](char c) { return c >= '1' && c <= '9'; };
    // Tested after rounding, so that -0.004 under "0.00" gives "0,00" without a minus.
    const bool allZero = std::none_of(ip.cbegin(), ip.cend(), nonZero) && std::none_of(fp.cbegin(), fp.cend(), nonZero);
    const QString& prefix = last.prefix[chosen];
    const QString& suffix = last.suffix[chosen];
    QString out;
    out.reserve(qsizetype(1 + prefix.size() + ip.size() + 1 + fp.size() + suffix.size()));
    if (showMinus && !allZero)
        out += u'-';
    out += prefix;
    out += QLatin1StringView(ip.data(), qsizetype(ip.size()));
    if (s.hasPoint) {
        out += decimalSeparator();
        out += QLatin1StringView(fp.data(), qsizetype(fp.size()));
    }
    out += suffix;
    return out;
}

QString formatCurrency(Quantia value) { return formatNumber(value.euros(), u"#,##0.00 €"); }

std::optional<double> parseNumber(QStringView text)
{
    // Up to 15 digits are a whole number a double holds exactly: what the
    // general reading below gives, without its copies.
    if (!text.isEmpty() && text.size() <= 15) {
        qint64 v = 0;
        bool digits = true;
        for (const QChar c : text) {
            if (c.unicode() < u'0' || c.unicode() > u'9') {
                digits = false;
                break;
            }
            v = v * 10 + (c.unicode() - u'0');
        }
        if (digits)
            return double(v);
    }
    // A number as this program writes it ("-1.234,56"): read in plain chars,
    // the same correctly rounded value the general reading gives.
    if (!text.isEmpty() && text.size() <= 40) {
        char plain[48];
        size_t n = 0;
        qsizetype i = text[0] == u'-' ? 1 : 0;
        bool decimal = false, plainForm = i < text.size();
        // Grouping points are skipped wherever they stand before the comma, with no count of the
        // digits between them, so "1.5" reads as 15. A point after the comma goes to the general
        // reading, which refuses it.
        for (; plainForm && i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (c >= u'0' && c <= u'9')
                plain[n++] = char(c);
            else if (c == groupSeparator().unicode() && !decimal)
                continue;
            else if (c == decimalSeparator().unicode() && !decimal)
                decimal = true, plain[n++] = '.';
            else
                plainForm = false;
        }
        double v = 0;
        if (plainForm && n > size_t(decimal)) {
            const std::from_chars_result r = std::from_chars(plain, plain + n, v, std::chars_format::fixed);
            if (r.ec == std::errc() && r.ptr == plain + n)
                return text[0] == u'-' ? -v : v;
        }
    }
    // Sorts ask this of every cell: what cannot be a number (a letter, a sign
    // between digits, as in a date) is told at once.
    const QStringView trimmed = text.trimmed();
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        const bool sign = (c == u'-' || c == u'+') && (i == 0 || i == trimmed.size() - 1);
        if (!(c.isDigit() || c.isSpace() || sign || c == decimalSeparator() || c == groupSeparator()))
            return std::nullopt;
    }
    QString t = trimmed.toString();
    if (t.isEmpty())
        return std::nullopt;
    bool negative = false;
    // A single sign is taken, in front or behind: "5-" is -5, while "-5-" keeps a "-" that the
    // loop below refuses.
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.startsWith(u'-');
        t = t.mid(1).trimmed();
    } else if (t.endsWith(u'-')) {
        negative = true;
        t.chop(1);
    }
    if (t.isEmpty())
        return std::nullopt;
    QString plain;
    bool seenDecimal = false;
    int digits = 0;
    for (QChar c : t) {
        if (c.isDigit() && c.unicode() < 128) {
            plain += c;
            ++digits;
        } else if (c == groupSeparator() && !seenDecimal) {
            continue;
        } else if (c == decimalSeparator() && !seenDecimal) {
            seenDecimal = true;
            plain += u'.';
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0)
        return std::nullopt;
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return negative ? -v : v;
}

// Rounds on the decimal text, not by arithmetic. 0.125 at 2 decimals splits into "012" and the
// rest "5", an exact half after an even 2, and stays 0.12; 0.135 splits into "013" and "5" and
// goes up to 0.14.
double roundHalfEven(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    if (decimals < 0) {
        const double scale = std::pow(10.0, -decimals);
        return roundHalfEven(value / scale, 0) * scale;
    }
    // The halves are decided on the number as it is written: the shortest
    // decimal text that reads back as `value` ("100000.12505", never the
    // binary neighbour 100000.125049999...). Scaling by a power of ten
    // instead would round twice and lose the digits of large amounts.
    char text[400];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    std::string_view number(text, size_t(written.ptr - text));
    const bool negative = !number.empty() && number.front() == '-';
    if (negative)
        number.remove_prefix(1);
    const size_t point = std::min(number.find('.'), number.size());
    std::string digits(number.substr(0, point));
    if (point < number.size())
        digits.append(number.substr(point + 1));
    const size_t keep = point + size_t(decimals);
    // The digits hold no point, so keep is the length of the whole part plus the decimals wanted.
    // Returning here also ensures that rest has at least one character for rest.front() below.
    if (keep >= digits.size())
        return value;  // no more decimals than asked for
    const std::string rest = digits.substr(keep);
    digits.resize(keep);
    // Anything but zeros after the 5 puts the value above the half, so 2.51 at 0 decimals goes up
    // to 3 although 2 is even.
    const bool beyondHalf = rest.find_first_not_of('0', 1) != std::string::npos;
    const bool lastOdd = !digits.empty() && (digits.back() - '0') % 2 == 1;
    if (rest.front() > '5' || (rest.front() == '5' && (beyondHalf || lastOdd))) {
        size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
    }
    // Counted from the end, so a carry that added a digit widens the whole part: 9.995 at 2
    // decimals has become "1000" and gives "10.00".
    const size_t whole = digits.size() - size_t(decimals);
    std::string out = std::string(negative ? "-" : "") + digits.substr(0, whole);
    if (decimals > 0)
        out += '.' + digits.substr(whole);
    double r = 0;
    std::from_chars(out.data(), out.data() + out.size(), r);
    return r;
}

std::optional<QDate> parseDate(QStringView text)
{
    // The stored form "dd-mm-yyyy" read directly: listings read it for every
    // member, and it gives what the general pattern below gives for it.
    if (text.size() == 10 && text[2] == u'-' && text[5] == u'-') {
        // Holds the digits in the order ddmmyyyy; a -1 marks a character that is no digit, and the
        // text then goes on to the general pattern.
        int v[8], k = 0;
        for (qsizetype i : {0, 1, 3, 4, 6, 7, 8, 9})
            v[k++] = text[i] >= u'0' && text[i] <= u'9' ? text[i].unicode() - u'0' : -1;
        if (std::find(std::begin(v), std::end(v), -1) == std::end(v)) {
            const int year = v[4] * 1000 + v[5] * 100 + v[6] * 10 + v[7];
            const QDate d(year, v[2] * 10 + v[3], v[0] * 10 + v[1]);
            if (year < 100 || !d.isValid())
                return std::nullopt;
            return d;
        }
    }
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,4})\\s*[-/. ]\\s*(\\d{1,2})\\s*(?:[-/. ]\\s*(\\d{1,4}))?\\s*$"));
    const auto m = re.match(text.toString());
    if (!m.hasMatch())
        return std::nullopt;
    int a = m.captured(1).toInt();
    const int b = m.captured(2).toInt();
    int day, month, year;
    // Four digits in front are a year, and then the day may not be missing: "2024-05" is refused.
    if (m.captured(1).size() == 4) {  // yyyy-mm-dd
        if (m.captured(3).isEmpty() || m.captured(3).size() > 2)
            return std::nullopt;
        year = a;
        month = b;
        day = m.captured(3).toInt();
    } else {
        if (m.captured(1).size() > 2)
            return std::nullopt;
        day = a;
        month = b;
        const QString y = m.captured(3);
        if (y.isEmpty()) {
            year = Clock::today().year();
        } else if (y.size() <= 2) {
            const int yy = y.toInt();
            // 00 to 29 fall in 2000 to 2029, 30 to 99 in 1930 to 1999.
            year = yy < 30 ? 2000 + yy : 1900 + yy;
        } else {
            year = y.toInt();
        }
    }
    // A three-digit year is kept as written, so "150" is the year 150, while "0024" is refused
    // rather than taken for 2024.
    if (year < 100 || year > 9999)
        return std::nullopt;
    const QDate d(year, month, day);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<double> parseDateTime(QStringView text)
{
    // The time must stand at the end, alone or after a blank, so what comes before the match can
    // be read as the date.
    static const QRegularExpression timeRe(
        QStringLiteral("(?:^|\\s)(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*$"));
    QString t = text.trimmed().toString();
    double fraction = 0;
    const auto m = timeRe.match(t);
    if (m.hasMatch()) {
        const int h = m.captured(1).toInt(), mi = m.captured(2).toInt(), s = m.captured(3).toInt();
        if (h > 23 || mi > 59 || s > 59)
            return std::nullopt;
        // The part of the day gone by: 06:00 is 21600 / 86400 = 0.25. Seconds left out were
        // captured as empty text, which toInt reads as 0.
        fraction = (h * 3600 + mi * 60 + s) / 86400.0;
        t = t.left(m.capturedStart(0)).trimmed();
    }
    // A time alone gives just its fraction, below 1; blank text gives nothing.
    if (t.isEmpty())
        return m.hasMatch() ? std::optional<double>(fraction) : std::nullopt;
    const auto d = parseDate(t);
    if (!d)
        return std::nullopt;
    return dayNumber(*d) + fraction;
}

QString formatDate(const QDate& date)
{
    // Written directly for the years every record holds: listings write one
    // date for each member, and the calendar's general formatter is slow.
    if (date.isValid() && date.year() >= 1000 && date.year() <= 9999) {
        const int d = date.day(), m = date.month(), y = date.year();
        const char16_t t[10] = {char16_t(u'0' + d / 10),   char16_t(u'0' + d % 10),       u'-',
                                char16_t(u'0' + m / 10),   char16_t(u'0' + m % 10),       u'-',
                                char16_t(u'0' + y / 1000), char16_t(u'0' + y / 100 % 10), char16_t(u'0' + y / 10 % 10),
                                char16_t(u'0' + y % 10)};
        // The array has no terminating zero, so the length must be passed. QChar has the same
        // layout as char16_t, and QString copies the characters.
        return QString(reinterpret_cast<const QChar*>(t), 10);
    }
    // Other years come here, as does an invalid date, for which QDate gives an empty text.
    return date.toString(QStringLiteral("dd-MM-yyyy"));
}

// Dates before the epoch give negative numbers. An invalid date gives 0, because daysTo does.
double dayNumber(const QDate& date) { return static_cast<double>(kEpoch.daysTo(date)); }

// floor, not a plain cast, keeps times before the epoch on their day: -0.5 is noon of day -1, and
// a cast would give day 0. The number 0 comes back as 30-12-1899, not as a null date.
QDate dateFromDayNumber(double n) { return kEpoch.addDays(static_cast<qint64>(std::floor(n))); }

}  // namespace Regional
