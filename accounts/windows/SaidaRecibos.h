#pragma once
// The way out of every receipt print: the common print step (ImpressaoSpool)
// under the hourglass, and the printer's paper for the receipt layouts.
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
