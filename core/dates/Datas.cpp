/*
 * Turns date texts, read through Regional, into day numbers, Portuguese wording or other date
 * texts. Routines that must have a date go through dateOrRaise, while ValorData and DiaDaSemana
 * parse for themselves and answer 0 or an empty text. Both elapsed-time routines end in hms, one
 * with whole seconds and one with fractions.
 */
#include "core/dates/DataDiasFunc.h"
#include "core/dates/ValorDatas.h"

#include "platform/VbError.h"
#include "platform/regional/Regional.h"

#include <array>
#include <cmath>

namespace {

const std::array<const char16_t*, 12> kMonths = {u"Janeiro", u"Fevereiro", u"Março",    u"Abril",
                                                 u"Maio",    u"Junho",     u"Julho",    u"Agosto",
                                                 u"Setembro", u"Outubro",  u"Novembro", u"Dezembro"};
// Sunday comes first, whereas Qt numbers Monday 1 to Sunday 7. weekdayNumber bridges the two:
// Sunday 7 % 7 + 1 gives 1, Friday 5 gives 6, and NomeDoDiaSemana then takes one off for the
// index.
const std::array<const char16_t*, 7> kWeekdays = {u"Domingo",       u"Segunda-feira", u"Terça-feira",
                                                  u"Quarta-feira",  u"Quinta-feira",  u"Sexta-feira",
                                                  u"Sábado"};

QDate dateOrRaise(const QString& text)
{
    const auto d = Regional::parseDate(text);
    if (!d)
        throw VbError(VbErrors::TypeMismatch, QStringLiteral("Type mismatch"));
    return *d;
}

// 1 = Sunday, as the weekday names are numbered.
int weekdayNumber(const QDate& d) { return d.dayOfWeek() % 7 + 1; }

// Splits by whole minutes, then whole hours: 3725 gives 62 minutes, so 1 hour, 2 minutes and 5
// seconds left over. Hours are not wrapped into days: 90000 gives "25h 00m 00s ".
QString hms(double totalSeconds, bool fractionalSeconds)
{
    const double minutesAll = std::floor(totalSeconds / 60);
    const double hours = std::floor(minutesAll / 60);
    const double minutes = minutesAll - 60 * hours;
    const double seconds = totalSeconds - (60 * minutes + 3600 * hours);
    QString secs = Regional::formatNumber(fractionalSeconds ? Regional::roundHalfEven(seconds, 2) : seconds,
                                          fractionalSeconds ? u"00.##" : u"00");
    // The optional decimals of "00.##" leave a bare separator after a whole number of seconds,
    // which is cut off here.
    if (secs.endsWith(Regional::decimalSeparator()))
        secs.chop(1);
    return QStringLiteral("%1h %2m %3s ")
        .arg(static_cast<qint64>(hours))
        .arg(Regional::formatNumber(minutes, u"00"), secs);
}

}  // namespace

namespace ValorDatas {

double ValorData(const QString& text)
{
    // The date 30-12-1899 itself also has day number 0, so that result alone does not prove the
    // text was no date.
    const auto d = Regional::parseDate(text);
    return d ? Regional::dayNumber(*d) : 0.0;
}

}  // namespace ValorDatas

namespace DataDiasFunc {

double ValorDataTexto(const QString& text) { return Regional::dayNumber(dateOrRaise(text)); }

QString NomeDoMes(qint16 month)
{
    return month >= 1 && month <= 12 ? QString::fromUtf16(kMonths[month - 1]) : QString();
}

QString NomeDoDiaSemana(int weekday)
{
    return weekday >= 1 && weekday <= 7 ? QString::fromUtf16(kWeekdays[weekday - 1]) : QString();
}

QString DataExtenso(const QString& text)
{
    const QDate d = dateOrRaise(text);
    return QStringLiteral("%1 de %2 de %3").arg(d.day()).arg(NomeDoMes(static_cast<qint16>(d.month()))).arg(d.year());
}

QString DataExtensoDiaSemana(const QString& text)
{
    const QDate d = dateOrRaise(text);
    return NomeDoDiaSemana(weekdayNumber(d)) + QStringLiteral(", ") + DataExtenso(text);
}

QString DiaDaSemana(const QString& text)
{
    const auto d = Regional::parseDate(text);
    return d ? NomeDoDiaSemana(weekdayNumber(*d)) : QString();
}

QString PrimeiroDiaMes(const QString& text)
{
    const QDate d = dateOrRaise(text);
    return QStringLiteral("01-%1-%2").arg(d.month(), 2, 10, QChar(u'0')).arg(d.year());
}

QString UltimoDiaMes(const QString& text)
{
    // The length of the month follows the year: a day in February 2024 gives the 29th, in 2023 the
    // 28th.
    const QDate d = dateOrRaise(text);
    return Regional::formatDate(QDate(d.year(), d.month(), d.daysInMonth()));
}

QString PrimeiroDiaAno(const QString& text) { return QStringLiteral("01-01-%1").arg(dateOrRaise(text).year()); }

QString UltimoDiaAno(const QString& text) { return QStringLiteral("31-12-%1").arg(dateOrRaise(text).year()); }

QString TempoDecorrido(const QString& start, const QString& end)
{
    const auto a = Regional::parseDateTime(start), b = Regional::parseDateTime(end);
    if (!a || !b)
        throw VbError(VbErrors::TypeMismatch, QStringLiteral("Type mismatch"));
    // Day fractions are inexact in a double, so the difference is rounded to whole seconds before
    // hms takes floors; 119.9999999 would otherwise count as one minute, not two.
    return hms(std::round((*b - *a) * 86400.0), false);
}

QString SegundosEmTempo(double seconds) { return hms(seconds, true); }

}  // namespace DataDiasFunc
