#include "core/records/Ultimosocio.h"

#include "members/model/FichaSocio.h"
#include "platform/regional/Regional.h"
#include "platform/ui/BusyPointer.h"

#include <cmath>

namespace Ultimosocio {

QString UltimoSocio()
{
    BusyPointer::set();
    double highest = 0;
    RecordFile f(FichaSocio::fileName, FichaSocio::length);
    f.scanRecords<FichaSocio>([&](qint64, const FichaSocio& s) {
        if (s.activo())
            if (const auto v = FichasSocios::ValorNumSocio(s.NumSocio); v && *v > highest)
                highest = *v;
        return true;
    });
    BusyPointer::clear();
    if (highest == std::floor(highest))
        return QString::number(qint64(highest));
    return QString::number(highest, 'g', 15).replace(u'.', Regional::decimalSeparator());
}

bool NumeroSocioExiste(const QString& numSocio, double codInt)
{
    BusyPointer::set();
    bool found = false;
    RecordFile f(FichaSocio::fileName, FichaSocio::length);
    f.scanRecords<FichaSocio>([&](qint64, const FichaSocio& s) {
        found = s.Estado == FichaSocio::EstadoActivo && s.NumSocio.trimmed() == numSocio && s.CodInt != codInt;
        return !found;
    });
    BusyPointer::clear();
    return found;
}

}  // namespace Ultimosocio
