#pragma once
// A printout of the statistics as print boxes, composed by a pure function and
// then written into a new spool: the association's page header ("soccab.inf")
// goes under the boxes of each page that has one, before them.
#include "core/print/CxTxt.h"
#include "core/records/CoresListagem.h"
#include "platform/Failure.h"

#include <QList>
#include <QString>

namespace Estatisticas {

struct Documento {
    QList<CxTxt> caixas;           // in drawing order; Ficheiro is set when written
    QList<qint16> comCabecalho;    // the pages that get the page header
    qint16 paginas() const;        // the last page with a box or a header, at least 1
};

// A box with the fields every statistic sets: "Arial", not italic, not underlined.
CxTxt Caixa(const QString& texto, float alinhamento, double esquerda, double direita, double topo, double baixo,
            double corTexto, double corFundo, double corMoldura, qint16 tamanho, bool negrito, bool transparente,
            bool moldura, qint16 pagina, const QString& tipo = {});

// The listing colours and the fixed-text picture, record 1 of "SocCoresLst.db_".
CoresListagem LerCores();

// The document with `nota` (what its figures left out, as the window told
// it) under its last box, in the data colours, on a page of its own (with the
// page header) where the last page has no room (NotaDoRelatorio). Every
// statistic is printed so.
Documento ComNota(Documento documento, const QString& nota, const CoresListagem& cores);

// Writes the document into a new spool and gives its path in `spool`; on a
// failure (no spool could be made or written) the partial spool is removed,
// `spool` is empty and the reason comes back in Portuguese.
Failure Gravar(const Documento& documento, QString& spool);

// Deletes a kept chart spool when the name is not empty, ends in "TMP" in any
// case and the file exists; true when it was deleted (the caller then clears
// the label that named it).
bool ApagarSpoolGuardado(const QString& caminho);

}  // namespace Estatisticas
