#pragma once
// The one age rule of the member windows and listings: whole years between a
// birth date text and a reference day, the birthday counting as reached on the
// day itself. The month and day are compared as "mmdd" keys, so someone born on
// 29 February is a year older only from 1 March in years without that day.
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <optional>

namespace Idades {

// The age on `referencia` of someone born on the date `dataNascimento` (any text
// that reads as a date); none when the text is no date.
std::optional<int> IdadeNaData(const QString& dataNascimento, const QDate& referencia);
// The same from the birth date field's bytes as the member file stores them: the
// same answer as for the field's decoded text, without decoding the usual form.
std::optional<int> IdadeNaData(QByteArrayView dataNascimento, const QDate& referencia);

// The age on today's date (Clock); 0 when the text is no date.
int CalcIdade(const QString& dataNascimento);

}  // namespace Idades
