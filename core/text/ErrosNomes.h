#pragma once
#include <QString>

namespace ErrosNomes {
// "Erro Nº " + number + the Portuguese text of the error; for a number without
// a text of its own, one blank and the error's description.
QString NomeErro(qint16 number, const QString& description = {});
}  // namespace ErrosNomes
