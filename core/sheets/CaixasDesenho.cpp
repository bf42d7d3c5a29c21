/*
 * Supplies the pieces that turn a design item into a print box: a default box, trimmed text and a
 * checked font size, which callers then overwrite with what their item sets.
 */
#include "core/sheets/CaixasDesenho.h"

#include "platform/VbError.h"

#include <cmath>
#include <limits>

namespace CaixasDesenho {

QString SemEspacosFinais(QString texto)
{
    while (texto.endsWith(u' '))
        texto.chop(1);
    return texto;
}

CxTxt Caixa(const QString& spool, int pagina, double esquerda, double direita, double topo, double baixo)
{
    constexpr double Branco = 0xFFFFFF;
    CxTxt c = CxTxt::Caixa(pagina, {}, 2, esquerda, direita, topo, baixo, spool);
    c.ForeColor = c.BackColor = c.BorderColor = Branco;
    c.FontName = QStringLiteral("Arial");
    c.FontSize = 10;
    return c;
}

qint16 TamanhoFonte(double tamanho)
{
    const double t = std::nearbyint(tamanho);
    // The negated comparison makes a NaN overflow too, and -32768 is refused because its absolute
    // value passes 32767.
    if (!(std::abs(t) <= std::numeric_limits<qint16>::max()))
        throw VbError(6, QStringLiteral("Overflow"));
    return qint16(t);
}

}  // namespace CaixasDesenho
