#include "core/records/SociosTipos.h"

#include "core/records/CategoriaSocio.h"

namespace SociosTipos {

QString NomeCategoria(qint16& numero)
{
    if (numero < 1 || numero > CategoriaSocio::Maximo)
        return {};
    RecordFile f(CategoriaSocio::fileName, CategoriaSocio::length);
    return f.read<CategoriaSocio>(numero).Designacao.trimmed();
}

qint16 NumeroCategoria(const QString& nome)
{
    const QString wanted = nome.trimmed();
    RecordFile f(CategoriaSocio::fileName, CategoriaSocio::length);
    for (qint16 n = 1; n <= CategoriaSocio::Maximo; ++n)
        if (f.read<CategoriaSocio>(n).Designacao.trimmed() == wanted)
            return n;
    return 1;
}

}  // namespace SociosTipos
