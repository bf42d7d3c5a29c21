#pragma once
// Asks before a save that would change what the user typed (a character the
// files cannot hold, a text longer than its field): one message lists them,
// and the save goes on only when the user confirms. The rule of what changes
// is TextoGravavel's; every window that writes member texts asks through here.
#include "core/text/TextoGravavel.h"

class QWidget;

// True when every field is stored as typed, or when the user chose to save
// them changed; false when the user chose to go back and edit.
[[nodiscard]] bool ConfirmarGravacao(QWidget* janela, const QList<TextoGravavel::Campo>& campos);
