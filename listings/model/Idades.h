#pragma once
// A member's age in whole years and the ten-year bands the age listing counts.
// The age is the members' one age rule (core/dates/Idade.h). Shared by the
// listings by age, identity card and sex.
#include <QDate>
#include <QString>

namespace Idades {

// The age on `hoje` of a member born on `dataNascimento` ("dd-mm-yyyy"); 0
// when the text is no date; negative for a birth date after `hoje`.
int IdadeSocio(const QString& dataNascimento, const QDate& hoje);

inline constexpr int NumeroFaixas = 11;
// The band of an age: 0 for 0 to 9, … 9 for 90 to 99, 10 for 100 and over; -1 below 0.
int Faixa(int idade);
// "0 a 10 anos" … "90 a 100 anos", "+ 100 anos".
QString TextoFaixa(int faixa);

// A stored date rewritten "yyyy-mm-dd"; a text that is no date as stored, without trailing blanks.
QString DataAnoMesDia(const QString& data);

}  // namespace Idades
