/*
 * Selects a box's whole text by setting start, then length.
 */
#include "core/controls/FocarTextoBox.h"

#include "OCX/Quilla/Txt.h"

namespace FocarTextoBox {

void SeleccionarTexto(Txt& box)
{
    box.writeSelStart(0);
    box.writeSelLength(qint32(box.Texto().size()));
}

}  // namespace FocarTextoBox
