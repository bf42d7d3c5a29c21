#include "core/records/EntradasCodigo.h"

#include "platform/regional/Regional.h"

#include <cmath>

namespace EntradasCodigo {

QString Entrada(int codigo, const QString& texto, QStringView separador)
{
    return QString::number(codigo).rightJustified(2, u'0') + separador.toString() + texto;
}

int Codigo(const QString& entrada)
{
    return int(std::lround(Regional::parseNumber(entrada.left(2)).value_or(0)));
}

}  // namespace EntradasCodigo
