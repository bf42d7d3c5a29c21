#pragma once
// The order in which people read names and other texts, one for the whole
// program: Portuguese, as a reader of a list of members expects it. Letters
// count without regard to case, and accents only where the letters are equal:
// "Álvaro" stands with "Alvaro" among the A's, "Çarina" among the C's, "Zé"
// before "Zeca"; spaces and signs come before digits, digits before letters.
// Every sort and every range of texts goes by it; a number or a date is no
// text here, and its column keeps to its value. The order of character codes
// is for bytes, not for people.
#include <QCollatorSortKey>
#include <QString>
#include <QStringList>

namespace TextOrder {

// Negative, zero or positive as `a` comes before, with or after `b`. With
// Qt::CaseSensitive, texts equal but for case are told apart last, small
// letters first: a sort that wants each spelling in one place.
int compare(QStringView a, QStringView b, Qt::CaseSensitivity cs = Qt::CaseInsensitive);

// `text` lies from `from` to `to`, both included (case does not count).
inline bool within(QStringView text, QStringView from, QStringView to)
{
    return compare(from, text) <= 0 && compare(text, to) <= 0;
}

// A text's place in the order, made once and compared many times: a sort of
// many rows makes one key a row, not one a comparison. Two keys made with the
// same case rule compare as compare() compares their texts.
QCollatorSortKey key(const QString& text, Qt::CaseSensitivity cs = Qt::CaseInsensitive);

// True when `text` begins with the letter `letter` as the order counts letters:
// case and accents aside, so "Óscar" begins with "o" and stands among the O's.
bool startsWithLetter(QStringView text, QChar letter);

// For the standard algorithms: `a` comes before `b`.
struct Before {
    bool operator()(QStringView a, QStringView b) const { return compare(a, b) < 0; }
};

// The texts in order; texts equal in it keep theirs.
void sort(QStringList& texts);

}  // namespace TextOrder
