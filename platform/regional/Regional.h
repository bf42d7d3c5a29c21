#pragma once
// The Portuguese regional profile the whole system runs under, whatever the
// machine's locale: decimal ",", grouping ".", dates day-month-year. Numbers are
// written with VB-style patterns ("###,##0.00", "0.00", "000") in which ","
// marks grouping and "." the decimal place, and shown with the profile's
// separators. Dates travel as day numbers (days since 30-12-1899, 0 = no date).
#include "platform/regional/Quantia.h"

#include <QDate>
#include <QString>
#include <optional>

namespace Regional {

QChar decimalSeparator();  // ','
QChar groupSeparator();    // '.'

// Writes a number with a VB-style pattern; up to three sections "pos;neg;zero".
// Halves round away from zero, as such patterns always did.
QString formatNumber(double value, QStringView pattern);

// The currency form: two decimals, grouping, the euro sign after a blank, a
// leading minus ("1.234,50 €", "-30,00 €"). Only a sound amount has this form:
// a stored amount goes through Quantia first, and a damaged one has none.
QString formatCurrency(Quantia value);
QString formatCurrency(double) = delete;

// Reads a typed number: optional sign, "." grouping, "," decimal, spaces around.
std::optional<double> parseNumber(QStringView text);

// Rounds halves to the even neighbour at the given number of decimals.
double roundHalfEven(double value, int decimals = 0);

// Reads a typed date: day, month and year separated by "-", "/", "." or blanks
// (one- or two-digit day and month, two- or four-digit year; year first when it
// has four digits; a missing year is the current one). Impossible dates fail.
std::optional<QDate> parseDate(QStringView text);

// A date, a time of day ("hh:mm", "hh:mm:ss") or both, as a day number with the
// time as its fraction.
std::optional<double> parseDateTime(QStringView text);

// "dd-mm-yyyy"
QString formatDate(const QDate& date);

double dayNumber(const QDate& date);
QDate dateFromDayNumber(double dayNumber);

}  // namespace Regional
