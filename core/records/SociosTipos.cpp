/*
 * Turns category numbers into names and back: a name is fetched through KeptRecordFiles, while the
 * search by name opens the table itself and reads it record by record until one matches.
 */
#include "core/records/SociosTipos.h"

#include "core/files/KeptRecordFiles.h"
#include "core/records/CategoriaSocio.h"

namespace SociosTipos {

QString NomeCategoria(qint16& numero)
{
    if (numero < 1 || numero > CategoriaSocio::Maximo)
        return {};
    return KeptRecordFiles::with(CategoriaSocio::fileName, CategoriaSocio::length, [&](const RecordFile& f) {
        return f.readFields<&CategoriaSocio::Designacao>(numero).Designacao.trimmed();
    });
}

qint16 NumeroCategoria(const QString& nome)
{
    const QString wanted = nome.trimmed();
    const RecordFile f(CategoriaSocio::fileName, CategoriaSocio::length);
    for (qint16 n = 1; n <= CategoriaSocio::Maximo; ++n) {
        const QString candidate = f.readFields<&CategoriaSocio::Designacao>(n).Designacao.trimmed();
        // An unreadable table must not make every name category 1.
        f.check();
        // A blank name matches the first category without a name, and returns its number.
        if (candidate == wanted)
            return n;
    }
    return 1;
}

}  // namespace SociosTipos
