#include "core/records/Ultimosocio.h"

#include "core/records/FichaSocio.h"
#include "platform/regional/Regional.h"
#include "platform/ui/BusyPointer.h"

#include <cmath>

namespace Ultimosocio {

QString UltimoSocio()
{
    const WaitCursor busy;  // while the member file is read
    double highest = 0;
    const RecordFile f(FichaSocio::fileName, FichaSocio::length);
    f.scanFields<&FichaSocio::CodInt, &FichaSocio::Estado, &FichaSocio::NumSocio>([&](qint64, const FichaSocio& s) {
        if (s.activo())
            if (const auto v = FichasSocios::ValorNumSocio(s.NumSocio); v && *v > highest)
                highest = *v;
        return true;
    });
    if (highest == std::floor(highest))
        return QString::number(qint64(highest));
    return QString::number(highest, 'g', 15).replace(u'.', Regional::decimalSeparator());
}

bool NumeroSocioExiste(const QString& numSocio, double codInt)
{
    const WaitCursor busy;  // while the member file is read
    bool found = false;
    const RecordFile f(FichaSocio::fileName, FichaSocio::length);
    f.scanFields<&FichaSocio::CodInt, &FichaSocio::Estado, &FichaSocio::NumSocio>([&](qint64, const FichaSocio& s) {
        found = s.Estado == FichaSocio::EstadoActivo && s.NumSocio.trimmed() == numSocio && s.CodInt != codInt;
        return !found;
    });
    // A member file that cannot be read must not make a number look free.
    if (!found)
        f.check();
    return found;
}

}  // namespace Ultimosocio
