#pragma once
// Printing a rich-text document page by page within margins, as circular
// letters print: the text is laid out with the printer's own letter widths,
// cut into pages of the room the margins leave, and each page drawn in one
// print job; page 1 gets an overlay drawn after its text (the association's
// page header).
//
// A layout that would give a page without any text (margins that leave no
// room, a line taller than the room) prints nothing at all: the job is never
// begun, so no blank pages come out, and the reason comes back. A print to a
// file that could not be written whole counts no page (FicheiroImpresso).
#include "platform/Failure.h"

#include <QRectF>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

namespace PaginasTexto {

// Margins in twips from the paper's edges.
struct Margens {
    qint32 esquerda = 0;
    qint32 topo = 0;
    qint32 direita = 0;
    qint32 baixo = 0;
};

inline const QString SemEspaco =
    QStringLiteral("Não foi possível imprimir o texto: as margens não deixam espaço para o texto na página.");
inline const QString SemImpressora =
    QStringLiteral("Não foi possível imprimir o texto: não há nenhuma impressora disponível.");

// Where the text is drawn, in the device's own units from its printable
// area's corner (the margins less the printer's physical offsets); empty when
// the margins leave no room.
QRectF Rectangulo(const QPagedPaintDevice& impressora, const Margens& margens);

struct Resultado {
    int paginas = 0;  // pages printed
    Failure falha;    // why nothing was printed
};

// A copy of a document laid out for a device within margins, cut into pages.
struct Paginacao {
    std::shared_ptr<QTextDocument> documento;
    QRectF rectangulo;  // device units, from the printable area's corner
    int paginas = 0;
    Failure falha;      // the margins leave no room for the text: nothing to draw
};
Paginacao Paginar(const QTextDocument& documento, QPagedPaintDevice& impressora, const Margens& margens);

// Draws the pages on a painter already begun on `impressora`; with
// `novaPrimeira` the first page is begun with a new page too (a letter after
// another in one job). The overlay goes over the first page after its text.
void Desenhar(QPainter& painter, QPagedPaintDevice& impressora, const Paginacao& paginacao, bool novaPrimeira,
              const std::function<void(QPainter&)>& sobreporPrimeira = {});

// The association's page header, design "soccab.inf", read whole with every
// picture it prints before a run's first page: a design or a picture that is
// there but cannot be read raises (a RaisedFailure naming it), so that no
// letter goes out without it. A missing design or picture prints nothing, as
// before. The overlay returned draws the header over the page the painter is on.
std::function<void(QPainter&)> CabecalhoColectividade();

// No printer (the print host refuses the device): told through the print
// host, nothing printed, no failure text.
Resultado Imprimir(const QTextDocument& documento, QPagedPaintDevice& impressora, const Margens& margens,
                   const std::function<void(QPainter&)>& sobreporPrimeira = {});

}  // namespace PaginasTexto
