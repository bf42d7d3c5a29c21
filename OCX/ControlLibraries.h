#pragma once
// The seven control libraries the program hosts, registered in one place: the
// program calls this once at start, before its first window is built, and the
// tests create every identifier through the same call.
class ControlRegistry;

namespace ControlLibraries {

// "Quilla.Txt", "Tresko.TxtR", "Marvo.Botao", "Kestrin.BtImg",
// "Dunmar.LabelEscuro", "Orbela.Lb", "Vindal.ChBx".
void registerAll(ControlRegistry& registry);

}  // namespace ControlLibraries
