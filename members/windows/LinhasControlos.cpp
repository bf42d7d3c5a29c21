/*
 * Builds the ControlDesenho rows that the windows join into their control tables, fixing the
 * control class and look of each kind in one place. Captions are decoded as UTF-8 because they
 * carry accents, names and containers as Latin-1.
 */
#include "members/windows/LinhasControlos.h"

#include "core/windows/WindowParts.h"

using namespace WindowParts;

namespace LinhasControlos {

ControlDesenho legenda(const char* nome, const char* texto, QRectF lugar, const char* contentor, int redimensionar)
{
    return {"VB.Label", QString::fromLatin1(nome),      lugar,        Legenda(QString::fromUtf8(texto)),
            -1,         QString::fromLatin1(contentor), redimensionar};
}

// With the default empty container the button is not put in any panel; `redimensionar` takes the
// DesignLayout flags that say how it follows a resize.
ControlDesenho botao(const char* nome, const char* texto, QRectF lugar, const char* contentor, int redimensionar)
{
    return {"Kestrin.BtImg",
            QString::fromLatin1(nome),
            lugar,
            Botao(QString::fromUtf8(texto)),
            -1,
            QString::fromLatin1(contentor),
            redimensionar};
}

// The line keeps 60 twips free on each side: a panel 6600 wide gets a title of 6480.
ControlDesenho titulo(const char* nome, const char* texto, double largura, const char* contentor)
{
    return {"Dunmar.LabelEscuro",
            QString::fromLatin1(nome),
            {60, 60, largura - 120, 390},
            Painel(Escuro, QString::fromUtf8(texto), Branco),
            -1,
            QString::fromLatin1(contentor)};
}

ControlDesenho valor(const char* nome, const char* texto, QRectF lugar, const char* contentor)
{
    return {"Dunmar.LabelEscuro",
            QString::fromLatin1(nome),
            lugar,
            Painel(Branco, QString::fromUtf8(texto), 0, 2),
            -1,
            QString::fromLatin1(contentor)};
}

// Visible is set to false in the row itself, so the panel is built hidden.
ControlDesenho oculto(const char* nome, const char* texto, QRectF lugar, const char* contentor)
{
    PropertyBag b = Painel(Face, QString::fromUtf8(texto), 0, 2);
    b.add(QStringLiteral("Visible"), false);
    return {"Dunmar.LabelEscuro", QString::fromLatin1(nome), lugar, b, -1, QString::fromLatin1(contentor)};
}

}  // namespace LinhasControlos
