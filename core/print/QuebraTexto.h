#pragma once
// Breaking a text into the lines of a box of a given width, the way printed
// sentences and observations are laid out: characters are added one by one
// and the line is measured after each; when it reaches the width it is cut
// after its last space, and the rest starts the next line. A carriage return
// ends a line; line feeds are dropped.
#include "platform/text/TextMeasurer.h"

#include <QString>
#include <QStringList>

namespace Impressao {

// What to do with a line that reached the width without a space to cut at.
enum class PalavraLonga {
    Inteira,  // the line is taken whole as it stands (the next one starts empty)
    Cortada,  // the line ends where it still prints inside a box of the width (cm)
};

struct TextoQuebrado {
    QStringList linhas;  // the full lines, each ended by the width or a carriage return
    QString resto;       // what follows the last full line (possibly empty)
};

// Measures in the measurer's current font and unit; a measurement that fails counts as 0.
TextoQuebrado QuebrarTexto(const TextMeasurer& medidor, const QString& texto, double largura,
                           PalavraLonga palavraLonga);

}  // namespace Impressao
