#pragma once
// The member's photo that follows a list of members: while the left button is
// held down on a row, the pop-up "SocFt" shows that row's member; the release
// puts it away. It is reached by name through the WindowRegistry, so a list of
// any subsystem shows it without including a window of another.
class QString;

namespace FotoDaLinha {

// Shows the photo of the member whose internal code is `codInt`, loading the
// pop-up on its first use.
void Mostrar(const QString& codInt);
// Puts the pop-up away: "0" (which it ignores, so the next press of the same
// row shows it again), then hidden. Nothing when it was never loaded.
void Esconder();

}  // namespace FotoDaLinha
