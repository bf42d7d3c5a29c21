/*
 * Edits, measures and prints the text of a RichTextBox, keeping no state between calls.
 * Replacement works through cursors on the box's document, while the line width and the print both
 * take the current printer, so a printer changed between the two leaves the box broken for the
 * earlier paper.
 */
#include "core/richtext/RichTextSubst.h"

#include "core/richtext/PaginasTexto.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/RichTextBox.h"
#include "platform/widgets/printer/Impressora.h"

#include <QPainter>
#include <QPrinter>
#include <QTextCursor>
#include <cmath>

namespace RichTextSubst {

namespace {

// Rounds to the nearest twip: 210 mm gives 11905.5 and so 11906.
qint32 twips(double milimetros) { return qint32(std::lround(milimetros / 25.4 * Twips::PerInch)); }

}  // namespace

qint32 SubstituirTexto(RichTextBox& caixa, const QString& procurar, const QString& substituir)
{
    const int inicio = caixa.SelStart();
    const int comprimento = caixa.SelLength();
    qint32 contagem = 0;
    QTextCursor c(caixa.document());
    // One edit block makes all the replacements a single undo step.
    c.beginEditBlock();
    for (int encontrado = caixa.Find(procurar, 0); encontrado >= 0 && encontrado != caixa.TextLength();
         encontrado = caixa.Find(procurar, encontrado + int(substituir.size()))) {
        QTextCursor sel(caixa.document());
        // A cursor's charFormat() is that of the character before it, so one place further on
        // reads the keyword's first letter.
        sel.setPosition(encontrado + 1);
        const QTextCharFormat formato = sel.charFormat();  // the keyword's look goes to its value
        sel.setPosition(encontrado);
        sel.setPosition(encontrado + int(procurar.size()), QTextCursor::KeepAnchor);
        sel.insertText(substituir, formato);
        ++contagem;
    }
    c.endEditBlock();
    caixa.setSelStart(inicio);
    caixa.setSelLength(comprimento);
    return contagem;
}

void ColarImagem(RichTextBox& caixa, const QImage& imagem) { caixa.insertPicture(imagem); }

void DefinirImpressoraAlvo(RichTextBox& caixa, qint32 esquerda, qint32 direita, qint32 topo, qint32 baixo,
                           qint32& largura, qint32& altura)
{
    const QSizeF papel = currentPrinter().pageLayout().fullRect(QPageLayout::Millimeter).size();
    largura = twips(papel.width()) - direita - esquerda;
    altura = twips(papel.height()) - baixo - topo;
    caixa.setLineWidthTwips(largura);
}

void ImprimirRichText(RichTextBox& caixa, qint32 esquerda, qint32 topo, qint32 direita, qint32 baixo,
                      qint16 cabecalho)
{
    // The header is loaded while the arguments are evaluated, so a design that cannot be read
    // raises before the job begins.
    const PaginasTexto::Resultado r = PaginasTexto::Imprimir(
        *caixa.document(), currentPrinter(), {esquerda, topo, direita, baixo},
        cabecalho == -1 ? PaginasTexto::CabecalhoColectividade() : std::function<void(QPainter&)>());
    // With no printer the failure stays empty, as the print host has already been told, so no
    // second message appears.
    if (r.falha)
        MsgBox::exclamation(&caixa, r.falha.text);
}

}  // namespace RichTextSubst
