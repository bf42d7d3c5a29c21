#pragma once
// The highest member number in use, and whether a number is taken.
#include <QString>

namespace Ultimosocio {

// The highest NumSocio of the valid members (in use, not cancelled) as a
// decimal text without leading zeros; "0" when there is none. Numbers that do
// not read as numbers are skipped; a read error leaves the highest found so far.
QString UltimoSocio();

// True when a member other than `codInt`, not cancelled, has exactly the number
// `numSocio` (blanks around the stored number ignored). Like every reader of
// the file it includes empty slots, so an empty number matches an empty slot.
// A member file that cannot be opened or read to the end raises VbError.
bool NumeroSocioExiste(const QString& numSocio, double codInt);

}  // namespace Ultimosocio
