#pragma once
// Placing text on a drawing surface: centring and right-aligning between two
// positions, measuring in another object's font, cutting a text to a width and
// filling a caption with dots or spaces up to a width. A measurement that fails
// counts as 0 and the routine goes on. The "...Impressora" routines measure on
// the system printer (printerMeasurer(), platform/text/TextMeasurer.h).
#include "platform/text/TextMeasurer.h"

#include <QFont>
#include <QString>

namespace Impressao {

double CentrarX(const TextMeasurer& device, const QString& texto, double x1, double x2);
double CentrarXImpressora(const QString& texto, double x1, double x2);
double AlinharDireita(const TextMeasurer& device, const QString& texto, double x2);
double AlinharDireitaImpressora(const QString& texto, double x2);
double CentrarY(const TextMeasurer& device, const QString& texto, double y1, double y2);
double CentrarYImpressora(const QString& texto, double y1, double y2);

// Copy the font name, size, bold and italic of `fonte` to the device, then measure.
double LarguraTexto(TextMeasurer& device, const QFont& fonte, const QString& texto);
double AlturaTexto(TextMeasurer& device, const QFont& fonte, const QString& texto);
// Sets the printer's unit to centimetres and its font name, bold (-1 true) and
// size, then gives the width of the text in centimetres.
double LarguraTextoImpressora(const QString& texto, const QString& fonte, double tamanho, qint16 negrito);

// The text without its last characters until it fits between x1 and x2.
QString CortarTexto(const QString& texto, double x1, double x2);
QString CortarTextoObjecto(const TextMeasurer& device, const QString& texto, double x1, double x2);

// "Nome" -> "Nome.......:" reaching x2 on the printer; a caption too wide is cut
// and its last remaining character becomes ":".
QString PreencherPontos(const QString& texto, double x1, double x2);
// The same after setting the printer's font as LarguraTextoImpressora does, without the colon.
QString PreencherPontosFonte(const QString& texto, double x1, double x2, const QString& fonte, double tamanho,
                             qint16 negrito);
// Fills with spaces on the target in the font of `fonte`, ending with a colon.
QString PreencherEspacos(TextMeasurer& alvo, const QFont& fonte, const QString& texto, double x1, double x2);

}  // namespace Impressao
