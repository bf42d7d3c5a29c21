#pragma once
// Reads an amount or count the user typed, under the Portuguese profile: an
// optional sign ("-" or "+" in front, or "-" behind), digits, "," as the decimal
// separator, and "." only as the thousands separator between groups of exactly
// three digits ("1.234,5", "1.234.567"). A "." anywhere else makes the text no
// number ("12.50", "12.5", "1.2.3", "0.500"): a user who typed the decimal point
// meant a decimal, and reading the point as grouping would change the amount a
// hundredfold without a word.
#include <QStringView>
#include <optional>

namespace StrictNumber {

// The number, or nothing when the text is none (empty, blanks, stray characters).
std::optional<double> read(QStringView text);

// A measure typed into a box of centimetres, millimetres or points, where
// nobody groups thousands: "," and "." alike are the decimal separator, one at
// most ("1,5" and "1.5" are one and a half; "1.2.3" is no number).
std::optional<double> readMeasure(QStringView text);

}  // namespace StrictNumber
