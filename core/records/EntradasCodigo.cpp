/*
 * Builds list entries from a code and its text, and reads the code back from such an entry.
 */
#include "core/records/EntradasCodigo.h"

#include "platform/regional/Regional.h"

#include <cmath>

namespace EntradasCodigo {

QString Entrada(int codigo, const QString& texto, QStringView separador)
{
    // Code 7 gives "07"; 100 keeps its three digits.
    return QString::number(codigo).rightJustified(2, u'0') + separador.toString() + texto;
}

int Codigo(const QString& entrada)
{
    qsizetype digitos = 0;
    while (digitos < entrada.size() && entrada[digitos] >= u'0' && entrada[digitos] <= u'9')
        ++digitos;
    if (digitos > 2) {
        bool ok = false;
        const int codigo = entrada.left(digitos).toInt(&ok);
        // A digit run too long for an int gives 0.
        return ok ? codigo : 0;
    }
    return int(std::lround(Regional::parseNumber(entrada.left(2)).value_or(0)));
}

}  // namespace EntradasCodigo
