#include "core/headers/TextosDesenho.h"

#include "core/files/RecordFields.h"
#include "core/headers/ItemCabecalho.h"
#include "core/sheets/ItemModelo.h"

namespace TextosDesenho {

namespace {

QList<TextoGravavel::Campo> campos(const QList<ItemTexto>& textos, const QList<ItemFoto>& fotos, int larguraTexto)
{
    // The font and path widths are those of every design's items.
    const auto& lugares = Fields<&ItemCabecalho::FontName, &ItemCabecalho::ToolTipText>::places();
    QList<TextoGravavel::Campo> campos;
    for (qsizetype n = 0; n < textos.size(); ++n) {
        const ItemTexto& t = textos[n];
        if (!t.Visible)
            continue;
        campos.append({QStringLiteral("Texto %1").arg(n), t.Caption, larguraTexto});
        campos.append({QStringLiteral("Letra do texto %1").arg(n), t.FontName, lugares[0].width});
    }
    for (qsizetype n = 0; n < fotos.size(); ++n)
        if (fotos[n].Visible)
            campos.append({QStringLiteral("Imagem %1").arg(n), fotos[n].caminho, lugares[1].width});
    return campos;
}

}  // namespace

QList<TextoGravavel::Campo> DoCabecalho(const QList<ItemTexto>& textos, const QList<ItemFoto>& fotos)
{
    return campos(textos, fotos, Fields<&ItemCabecalho::Texto>::places()[0].width);
}

QList<TextoGravavel::Campo> DoModelo(const QList<ItemTexto>& textos, const QList<ItemFoto>& fotos)
{
    return campos(textos, fotos, Fields<&ItemModelo::Texto>::places()[0].width);
}

}  // namespace TextosDesenho
