/*
 * Small readings and conversions around the member record: the stored counter, the width and title
 * of an extra field, dates and numbers held as text, and the collector's code. Unusable input
 * mostly falls back to a default or to the text itself.
 */
#include "members/model/FichaSocio.h"

#include "platform/regional/Regional.h"

#include <cmath>

namespace ContadorCodInt {

double UltimoNum()
{
    RecordFile f(fileName);
    // The tagged value may be of several types: nothing stored counts as 0, text is parsed with 0
    // when it is no number, and a numeric type is converted to double.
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

int CampoSubFicha::larguraTwips() const
{
    // Up to 1000 the width counts units of 46 twips; above that it is taken as twips and rounded
    // to whole units. So 0 gives 460, 20 gives 920, and 1200 becomes 26 units, or 1196.
    int units = Largura;
    if (units <= 0)
        units = 10;
    else if (units > 1000)
        units = int(std::lround(units / 46.0));
    return units * 46;
}

QString CampoSubFicha::tituloOuCampoLivre(int n) const
{
    QString t = Titulo;
    while (t.endsWith(u' '))
        t.chop(1);
    return t > QStringLiteral(" ") ? t : QStringLiteral("Campo Livre %1").arg(n);
}

namespace FichasSocios {

QString DataMostrada(const QString& text)
{
    const auto date = Regional::parseDate(text);
    return date ? Regional::formatDate(*date) : text;
}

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
