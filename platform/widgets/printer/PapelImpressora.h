#pragma once
#include <QString>

namespace PapelImpressora {
// The display name of a printer paper-size code (1 "Letter", 9 "Papel A4(210x297mm)",
// 256 "Personalizado", ...); an empty text for a code without a name.
QString NomePapel(qint16 codigo);
}  // namespace PapelImpressora
