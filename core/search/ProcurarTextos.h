#pragma once
// How well a text answers a query, for the member search: every word of the
// query (the texts between its spaces, empty ones included) adds to the score.
#include <QString>

namespace ProcurarTextos {

// The relevance of `texto` to `consulta`, letters compared without regard to
// case (each character upper-cased alone, so "Á" is not "A"):
// - a query of exactly one space scores 1;
// - when the text is shorter than the whole query, each word adds 1 when it
//   occurs in the text (an empty word: when the text is not empty);
// - otherwise each word adds the number of places where it begins in the text,
//   overlapping ones counted apart ("AA" in "AAA" counts 2); an empty word adds 0.
qint16 PontuacaoTexto(const QString& consulta, const QString& texto);

// The same for texts already upper-cased, as the searches pass them.
qint16 PontuacaoMaiusculas(QStringView consulta, QStringView texto);

// Upper case, one character at a time (the text keeps its length).
QString Maiusculas(QStringView texto);
// The same, written over a string of its own (a list's cell read for it).
QString Maiusculas(QString&& texto);

}  // namespace ProcurarTextos
