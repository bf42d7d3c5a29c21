#pragma once
// The three prints of the documents-received report, composed from the grids
// as they stand: the payments alone (42 a page; the 42nd row of a page always
// begins a new one), the payments with the documents they settled (footer at
// the foot of the printable page, a running total of the documents over the
// whole listing) and the one-page summary by description.
//
// The documents listing leaves out a payment of 0,00 together with its
// documents: their amounts cancel out, and printing them without the payment
// would count half a settlement in the running total.
#include "core/records/CoresListagem.h"
#include "platform/grid/GridRules.h"

#include <QString>
#include <functional>

namespace ImpressaoRecebimentos {

// The bounds the subtitles name: those of the query that filled the grid;
// and what that query left out, as the window told it, which every print of
// its figures carries under its last row (NotaDoRelatorio).
struct Subtitulo {
    QString desde1, ate1, modo1, modo2;           // payments
    QString desde2, ate2, descricao1, descricao2;  // documents
    QString nota = {};
};
QString TextoRecebimentos(const Subtitulo& s);
QString TextoDocumentos(const Subtitulo& s);

// A grid: its row count (the heading row 0 included) and its cells.
struct Grelha {
    int linhas = 0;
    GridRules::CellText texto;
};

// Told the row just composed, to draw progress.
using Progresso = std::function<void(int linha, int linhas)>;

constexpr int PagamentosPorPagina = 42;
qint16 PaginasRecebimentos(const Grelha& grid1, const QString& nota = {});

// Each composes into the spool and returns the number of the last page.
// Raises VbError when the spool cannot be written.
qint16 ComporRecebimentos(const Grelha& grid1, const Subtitulo& s, const CoresListagem& cores, const QString& spool,
                          const Progresso& progresso = {});
// `alturaImprimivel`: the printable height of the page, cm.
qint16 ComporDocumentos(const Grelha& grid1, const Subtitulo& s, const CoresListagem& cores, double alturaImprimivel,
                        const QString& spool, const Progresso& progresso = {});

// The totals T1 to T5 as the window shows them.
struct Totais {
    QString t1, t2, t3, t4, t5;
};
void ComporResumo(const Totais& totais, const GridRules::CellText& grid2, const Subtitulo& s,
                  const CoresListagem& cores, const QString& spool);

}  // namespace ImpressaoRecebimentos
