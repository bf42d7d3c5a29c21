/*
 * Turns a collector code into its list entry, reading the record of that number when the code is
 * above 0.
 */
#include "core/records/Cobrador.h"

#include "core/files/RecordFile.h"
#include "core/records/EntradasCodigo.h"

namespace Cobradores {

QString EntradaCobrador(double codCobrador)
{
    if (codCobrador <= 0)
        return Secretaria;
    const Cobrador c = RecordFile(Cobrador::fileName, Cobrador::length).read<Cobrador>(qint64(codCobrador));
    // The code shown is the one stored in the record, not the argument.
    return EntradasCodigo::Entrada(int(c.CodCobrador), c.Nome.trimmed());
}

}  // namespace Cobradores
