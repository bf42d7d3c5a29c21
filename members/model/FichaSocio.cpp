#include "members/model/FichaSocio.h"

#include "platform/regional/Regional.h"

namespace ContadorCodInt {

double UltimoNum()
{
    RecordFile f(fileName);
    return std::visit(
        [](const auto& v) -> double {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return 0;
            else if constexpr (std::is_same_v<T, QString>)
                return Regional::parseNumber(v.trimmed()).value_or(0);
            else
                return static_cast<double>(v);
        },
        f.readTagged(1));
}

bool GravarUltimoNum(double value)
{
    RecordFile f(fileName);
    return f.writeTagged(1, value);
}

}  // namespace ContadorCodInt

namespace FichasSocios {

std::optional<double> ValorNumSocio(const QString& numSocio)
{
    return Regional::parseNumber(numSocio.trimmed());
}

double CodCobradorDoSocio(double codInt)
{
    if (codInt < 1)
        return 0;
    RecordFile f(CobradorSocio::fileName, CobradorSocio::length);
    return f.read<CobradorSocio>(static_cast<qint64>(codInt)).CodCobrador;
}

}  // namespace FichasSocios
