#pragma once
// Finding one member for the recipient list by a field typed in a box: the
// first valid member whose field, blanks around it removed, equals the text
// exactly (a trailing blank typed finds nothing).
#include "core/records/FichaSocio.h"

#include <optional>

namespace LocalizarSocio {

enum class Campo { NumSocio, NumBI, NIF, Telefone, Telemovel };

// What the user is told when no member has that value.
QString NaoEncontrado(Campo campo);

// The whole record of the member found.
std::optional<FichaSocio> Procurar(Campo campo, const QString& texto);

}  // namespace LocalizarSocio
