#pragma once
// Asks before a save that would change what the user typed (a character the
// files cannot hold, a text longer than its field): one message lists them,
// and the save goes on only when the user confirms. The rule of what changes
// is TextoGravavel's; every window that writes member texts asks through here.
// "Não" is the default button, so that Enter keeps the data. A path or an
// address that its field cannot hold whole is refused with a message that
// says why, and nothing is asked.
#include "core/text/TextoGravavel.h"

class QWidget;

// True when every field is stored as typed, or when the user chose to save
// them changed; false when the user chose to go back and edit, or a field
// kept whole was refused.
[[nodiscard]] bool ConfirmarGravacao(QWidget* janela, const QList<TextoGravavel::Campo>& campos);
