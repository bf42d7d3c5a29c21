/*
 * Maps a numeric alignment code to the Qt flag set on the box's selection: 3 gives
 * Qt::AlignHCenter, while 0 reaches the default and sets nothing.
 */
#include "core/richtext/RichTextAlign.h"

#include "platform/widgets/RichTextBox.h"

namespace RichTextAlign {

void AlinharParagrafo(RichTextBox& caixa, qint32 alinhamento)
{
    switch (alinhamento) {
    case PFA_LEFT: caixa.setSelAlignment(Qt::AlignLeft); break;
    case PFA_RIGHT: caixa.setSelAlignment(Qt::AlignRight); break;
    case PFA_CENTER: caixa.setSelAlignment(Qt::AlignHCenter); break;
    case PFA_JUSTIFY: caixa.setSelAlignment(Qt::AlignJustify); break;
    default: break;
    }
}

}  // namespace RichTextAlign
