#pragma once
// Operations on a rich-text box that letters and help need beyond the box's
// own: replacing every occurrence of a keyword (the mail merge of circular
// letters), a picture at the caret, lines broken as the printer will break
// them, and printing the whole text within margins with the association's
// page header ("soccab.inf") over page 1.
#include <QtGlobal>

class QImage;
class QString;
class RichTextBox;

namespace RichTextSubst {

// Replaces every occurrence of `procurar` (any letter case, also inside
// words) with `substituir`, searching on after each replacement, so a
// replacement that holds the text is not replaced again. The selection is put
// back at the same offsets. Returns the number of replacements.
qint32 SubstituirTexto(RichTextBox& caixa, const QString& procurar, const QString& substituir);

// Inserts the picture at the caret. The user's clipboard is left alone.
void ColarImagem(RichTextBox& caixa, const QImage& imagem);

// Line width and page height (twips) inside the margins on the current
// printer's paper; the box then breaks its lines at that width.
void DefinirImpressoraAlvo(RichTextBox& caixa, qint32 esquerda, qint32 direita, qint32 topo, qint32 baixo,
                           qint32& largura, qint32& altura);

// Prints the box's whole text on the current printer within the margins;
// with `cabecalho` -1 the page header "soccab.inf" is drawn over page 1 after
// its text. Margins that leave no room print nothing and tell the user.
void ImprimirRichText(RichTextBox& caixa, qint32 esquerda, qint32 topo, qint32 direita, qint32 baixo,
                      qint16 cabecalho);

}  // namespace RichTextSubst
