#pragma once
// Turning the items of a user-drawn design (the member sheet, the cards, labels
// and proposals of the layout designer) into print boxes: the box every item
// starts from, the font size a box can take, and a text item's look. The
// composers differ in what an item prints; how an item becomes a box is one.
#include "core/headers/ItemCabecalho.h"
#include "core/print/CxTxt.h"

#include <QString>

namespace CaixasDesenho {

// The text without its trailing blanks (inner and leading ones kept).
QString SemEspacosFinais(QString texto);

// A box of the design's defaults on page `pagina` of `spool`: centred, white
// on white, "Arial" 10.
CxTxt Caixa(const QString& spool, int pagina, double esquerda, double direita, double topo, double baixo);

// A font size in whole points, halves to the even one; a size no 16-bit number
// holds overflows (VbError 6).
qint16 TamanhoFonte(double tamanho);

// A text item's alignment, colours and font style onto its box.
template <int TextoWidth> void Estilo(CxTxt& c, const ItemDesenho<TextoWidth>& i)
{
    c.Alinhamento = i.Alinhamento;
    c.ForeColor = i.ForeColor;
    c.BackColor = i.Backcolor;
    c.BorderColor = i.BorderColor;
    c.FontBold = i.FontBold;
    c.FontItalic = i.FontItalic;
    c.FontUnderline = i.FontUnderline;
}

}  // namespace CaixasDesenho
