#pragma once
// The Portuguese texts of error numbers, and the one way a caught error is worded.
#include "platform/Failure.h"
#include "platform/VbError.h"

#include <QString>

namespace ErrosNomes {
// "Erro Nº " + number + the Portuguese text of the error; for a number without
// a text of its own, one blank and the error's description.
QString NomeErro(qint16 number, const QString& description = {});
// A caught error as the user is told it: a file that could not be read or
// written (a RaisedFailure) by its name and reason, worded already; any other
// error by its number's text (NomeErro).
QString Texto(const VbError& e);
// A returned failure as the user is told it: its own text (the file and the
// reason, worded already), never replaced by its number's text.
QString Texto(const Failure& f);
}  // namespace ErrosNomes
