/*
 * Builds the sets of starting properties that give controls a common look. Each function returns a
 * new PropertyBag for one kind of control, with the caller's text and options put among fixed
 * colours, and the text-bearing kinds take their font from `fonte`. The bags share no state, so a
 * caller may add to one without touching another.
 */
#include "communication/windows/Aparencia.h"

#include "core/windows/resources/SocPictures.h"
#include "core/windows/soc.h"

#include <QPixmap>

namespace Aparencia {

QFont fonte(int tamanho, bool negrito)
{
    // The size is in points; where this family is not installed, Qt substitutes another, and text
    // widths may change.
    QFont f(QStringLiteral("Liberation Sans"), tamanho);
    f.setBold(negrito);
    return f;
}

PropertyBag botao(const QString& legenda)
{
    return {{"BackColor", 0xE7DFC2u},     {"ForeColor", Escuro}, {"CorFoco", 0xF0D8A8u},
            {"ForeColorFoco", 0x000000u}, {"Caption", legenda},  {"Font", fonte(8, true)}};
}

PropertyBag painel(quint32 fundo, const QString& legenda, quint32 texto, int tamanho, bool visivel)
{
    PropertyBag b = {{"LinInfDirCor", Escuro}, {"LinSupEsqCor", 0xF4ECE0u},   {"BackColor", fundo},
                     {"ForeColor", texto},     {"Caption", legenda},          {"BorderSize", qint16(2)},
                     {"Alignment", 2},         {"Font", fonte(tamanho, true)}};
    // "Visible" goes in only to hide the panel; a visible one carries no such entry.
    if (!visivel)
        b.add(QStringLiteral("Visible"), false);
    return b;
}

PropertyBag rotulo(const QString& legenda) { return {{"Caption", legenda}, {"Font", fonte(8, true)}}; }

PropertyBag caixa(const QString& texto, bool numero, bool centrada)
{
    PropertyBag b = {{"LinInfDirCor", 0xFFFFFFu},
                     {"LinSupEsqCor", 0x808080u},
                     {"BackColor", 0xFFFFFFu},
                     {"CorFoco", 0xC0FFFFu},
                     {"CorEnabled", 0xE0E0E0u},
                     {"ForeColor", 0x000000u},
                     {"ForeColorFoco", 0x000000u},
                     {"SoNumero", numero},
                     {"Texto", texto},
                     {"Font", fonte(9)}};
    if (centrada)
        b.add(QStringLiteral("Alinhamento"), 2);
    return b;
}

PropertyBag faixa()
{
    // The picture comes from the main window while there is one; without it the stored resource
    // serves, so the band can be built on its own.
    const QImage imagem = soc::instance() ? soc::instance()->Image4() : SocPictures::faixa();
    return {{"Stretch", true}, {"Picture", QPixmap::fromImage(imagem)}};
}

}  // namespace Aparencia
