#pragma once
// The way out of every receipt print: a new spool, the composition, then the
// current printer or the preview. A spool that cannot be written is never
// printed in part; the reason is shown.
#include <QString>
#include <functional>

class QWidget;

namespace SaidaRecibos {

// Composes (returning the last page) into a new spool; with `impressora` draws
// pages 1 to the last on the current printer, otherwise opens the preview
// with the title `info` when given. False when nothing was printed or shown.
bool Imprimir(QWidget* janela, bool impressora, const std::function<qint16(const QString& spool)>& compor,
              const QString& info = {});

// The current printer's printable width and height, cm.
double LarguraImprimivel();
double AlturaImprimivel();

}  // namespace SaidaRecibos
