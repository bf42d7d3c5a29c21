#pragma once
// The print-box spool: a document is composed by appending CxTxt boxes to a
// spool file, then drawn from it. The append keeps one spool open between calls;
// a renderer releases it (closeSpool) before reading the file. A composer of
// many boxes gathers its appends in a Lote (LoteCxTxt.h).
#include "core/print/CxTxt.h"

#include <QList>
#include <QString>

namespace ImpreCxTxt {

// Appends one box to the spool at `Ficheiro` (also stored, cut at 50, in the
// box). The spool kept open is reused while the path is the same; a different
// path closes it and opens the given one, creating it when missing.
// Raises VbError when the spool cannot be opened or written; the partial spool
// is then closed and deleted, and further appends to that path fail too until
// a renderer releases it or another path is given, so a document with missing
// boxes is never printed.
void GravarCxTxt(const QString& Texto, float Alinhamento, double Esquerda, double Direita, double Baixo,
                 double Topo, double ForeColor, double BackColor, double BorderColor, const QString& FontName,
                 qint16 FontSize, qint16 FontBold, qint16 FontItalic, qint16 FontUnderline, qint16 Transparente,
                 qint16 Borda, qint16 Pagina, const QString& Ficheiro, const QString& Tipo);
// The same with a box already filled in; its Ficheiro names the spool.
void GravarCxTxt(const CxTxt& caixa);
// Several boxes of the spool named by the first one's Ficheiro, in one write: a
// long listing appends a page at a time, not a system call per box.
void GravarCxTxt(const QList<CxTxt>& caixas);

// Closes the spool kept open by the append (renderers call it before they read;
// code that closes every open file calls it too), after writing the boxes a
// Lote kept. The next append opens the path it is given.
void closeSpool();
// The path of the spool kept open, or an empty text.
QString openSpoolPath();

// Every whole box of a spool file in file order (the cut end of a box is none).
QList<CxTxt> readSpool(const QString& path);

// Pages needed for `count` lines at `linhasPagina` a page, rounded up.
// Raises VbError 11 (division by zero) for 0 lines a page.
qint16 PaginasNecessarias(qint16 count, qint16 linhasPagina);

// a × b ÷ 100.
double Percentagem(double a, double b);

}  // namespace ImpreCxTxt
