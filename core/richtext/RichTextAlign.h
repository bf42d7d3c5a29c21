#pragma once
// Paragraph alignment of a rich-text box by the rich-edit codes the callers
// pass: 1 left, 2 right, 3 centred, 4 justified (the one they use).
#include <QtGlobal>

class RichTextBox;

namespace RichTextAlign {

constexpr qint32 PFA_LEFT = 1;
constexpr qint32 PFA_RIGHT = 2;
constexpr qint32 PFA_CENTER = 3;
constexpr qint32 PFA_JUSTIFY = 4;

// Aligns the selection's paragraphs; an unknown code changes nothing.
void AlinharParagrafo(RichTextBox& caixa, qint32 alinhamento);

}  // namespace RichTextAlign
