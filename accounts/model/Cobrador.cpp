/*
 * Turns a collector's code into its display text: Secretaria for zero or below, otherwise the code
 * held in that record, at least two digits, and the trimmed name.
 */
#include "accounts/model/Cobrador.h"

#include "core/files/RecordFile.h"
#include "platform/regional/Regional.h"

namespace Cobradores {

QString EntradaCobrador(double codCobrador)
{
    if (codCobrador <= 0)
        return Secretaria;
    const Cobrador c = RecordFile(Cobrador::fileName, Cobrador::length).read<Cobrador>(qint64(codCobrador));
    return Regional::formatNumber(c.CodCobrador, u"00") + QStringLiteral(" - ") + c.Nome.trimmed();
}

}  // namespace Cobradores
