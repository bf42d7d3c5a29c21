#pragma once
// The statistics windows in the window registry, under their system names.
class WindowRegistry;

namespace Estatisticas {
void RegistarJanelas(WindowRegistry& registo);
}
