#pragma once
// Drawing a print-box spool: on the printer or onto a picture (ImprimirCxTxt),
// at a zoom for the preview (ImprimirCxTxtZoom), and over a page another job
// is printing (SobreporCxTxt). One renderer serves the three; where they
// differ is the table RegrasDe (PlanoCaixa.h). Each releases the spool the
// append keeps open before it reads.
//
// A print job begins with the first box drawn: a spool with nothing on the
// pages asked for starts no job. With the flag 0 the job is ended and the
// spool deleted unless the preview window shows it; with -1 (a picture) the
// spool stays; the overlay always deletes its spool and leaves the job open.
// The wait notice and the preview's visibility come from the PrintHost.
#include "platform/Failure.h"
#include "platform/text/TextMeasurer.h"

#include <QString>

class QImage;
class QPaintDevice;
class QPainter;
struct ImagensDocumento;

namespace ImpreCxTxt {

// What became of a print: the sheets begun on the target, and whether the
// target refused to print (no printer installed) or wrote a file that is not
// whole (FicheiroImpresso): then nothing was printed and the user has been told.
struct ResultadoImpressao {
    int folhas = 0;
    bool semImpressora = false;
    Failure falha;
    bool imprimiu() const { return folhas > 0 && !semImpressora && !falha; }
};

// The pages `primeira` to `ultima` of the spool. The target is the printer (a
// paged device: QPrinter, QPdfWriter) with `naImagem` 0, or a picture with -1,
// every box then 0.3 cm further right. A picture is drawn on at its own
// resolution; the preview's pictures are 96 dots to the inch. The pictures
// are read into `documento`'s when given (the preview's, shared by the pages
// it shows and prints; a printer sets the size they are decoded at), or else
// into the job's own.
ResultadoImpressao ImprimirCxTxt(QPaintDevice& alvo, qint16 primeira, qint16 ultima, const QString& spool,
                                 qint16 naImagem, ImagensDocumento* documento = nullptr);
// The same with places and font sizes at `zoom` per cent, and the rounded rectangles.
ResultadoImpressao ImprimirCxTxtZoom(QPaintDevice& alvo, qint16 primeira, qint16 ultima, const QString& spool,
                                     qint16 naImagem, double zoom, ImagensDocumento* documento = nullptr);
// Over the page the caller's painter is printing: no notice, the text of every
// box, only "CodBar" codes (covering their box); the spool is deleted and the
// caller's job is left open.
ResultadoImpressao SobreporCxTxt(QPainter& alvo, qint16 primeira, qint16 ultima, const QString& spool,
                                 qint16 naImagem);

// A filled rectangle with corners of `cantos` per cent of its shorter side,
// framed in `corMoldura` with a pen of `caneta` pixels when `moldura` is -1.
// Places are in `unidade` and rounded to whole units; `cantos` of 0 or less
// draws nothing. A transparent (-1) fill is ANDed with the page.
void DesenharRectArredondado(QPainter& alvo, ScaleMode unidade, double esquerda, double topo, double largura,
                             double altura, double cantos, double caneta, double corMoldura, double corFundo,
                             qint16 transparente, qint16 moldura);

// `destino` becomes `origem` in grey levels ((red + green + blue) / 3, rounded
// down), stretched over the destination's size.
void ConverterCinzentos(const QImage& origem, QImage& destino);

}  // namespace ImpreCxTxt
