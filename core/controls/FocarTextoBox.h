#pragma once
// Focus helper of the 3D text boxes.
class Txt;

namespace FocarTextoBox {

// Puts the caret at the start and selects the whole text (an empty box: nothing
// selected, the caret at 0).
void SeleccionarTexto(Txt& box);

}  // namespace FocarTextoBox
