/*
 * Lists the texts and picture paths of a design, each with a label and the width of its record
 * field. Both public functions share one builder and differ in the text width they pass; the
 * layout one then adds the pictures behind texts.
 */
#include "core/headers/TextosDesenho.h"

#include "core/files/RecordFields.h"
#include "core/headers/ItemCabecalho.h"
#include "core/sheets/ItemModelo.h"

namespace TextosDesenho {

namespace {

QList<TextoGravavel::Campo> campos(const QList<ItemTexto>& textos, const QList<ItemFoto>& fotos, const QString& fundo,
                                   int larguraTexto)
{
    // The font and path widths are those of every design's items.
    const auto& lugares = Fields<&ItemCabecalho::FontName, &ItemCabecalho::ToolTipText>::places();
    // The index into lugares follows the order of the fields named above: 0 for the font name, 1
    // for the path.
    QList<TextoGravavel::Campo> campos;
    for (qsizetype n = 0; n < textos.size(); ++n) {
        const ItemTexto& t = textos[n];
        // Hidden items are left out but still counted, so labels keep the list index: with item 1
        // of three hidden, the labels are Texto 0 and Texto 2.
        if (!t.Visible)
            continue;
        campos.append({QStringLiteral("Texto %1").arg(n), t.Caption, larguraTexto});
        campos.append({QStringLiteral("Letra do texto %1").arg(n), t.FontName, lugares[0].width});
    }
    for (qsizetype n = 0; n < fotos.size(); ++n)
        if (fotos[n].Visible)
            campos.append(
                TextoGravavel::Inteiro(QStringLiteral("Imagem %1").arg(n), fotos[n].caminho, lugares[1].width));
    if (!fundo.isEmpty())
        campos.append(TextoGravavel::Inteiro(QStringLiteral("Imagem de fundo"), fundo, lugares[1].width));
    return campos;
}

}  // namespace

QList<TextoGravavel::Campo> DoCabecalho(const QList<ItemTexto>& textos, const QList<ItemFoto>& fotos,
                                        const QString& fundo)
{
    return campos(textos, fotos, fundo, Fields<&ItemCabecalho::Texto>::places()[0].width);
}

QList<TextoGravavel::Campo> DoModelo(const QList<ItemTexto>& textos, const QList<ItemFoto>& fotos, const QString& fundo)
{
    QList<TextoGravavel::Campo> r = campos(textos, fotos, fundo, Fields<&ItemModelo::Texto>::places()[0].width);
    // A layout's text may show a picture behind it: its path, kept whole.
    const int largura = Fields<&ItemCabecalho::ToolTipText>::places()[0].width;
    // Uses the same index as the builder, so a picture's label carries the number of its text;
    // these entries follow the background's.
    for (qsizetype n = 0; n < textos.size(); ++n)
        if (textos[n].Visible && !textos[n].ToolTipText.isEmpty())
            r.append(
                TextoGravavel::Inteiro(QStringLiteral("Imagem do texto %1").arg(n), textos[n].ToolTipText, largura));
    return r;
}

}  // namespace TextosDesenho
