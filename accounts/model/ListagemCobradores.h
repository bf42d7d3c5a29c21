#pragma once
// The two printed listings of the collectors table: the normal one (name,
// both address lines, locality) and the complete one (with the phones in
// smaller print), 42 rows a page under the page header "soccab.inf", each page
// closed by "Página Nº<p> de <N>".
#include "core/records/CoresListagem.h"

#include <QList>
#include <QStringList>

namespace ListagemCobradores {

enum class Tipo { Normal, Completa };
constexpr int LinhasPorPagina = 42;

// N: the pages the listing takes, at least 1.
qint16 Paginas(int linhas);

// Composes the rows (each the eight cells of a table row, code first) into
// the spool, in their order; returns the number of the last page. Raises
// VbError when the spool cannot be written.
qint16 Compor(const QList<QStringList>& linhas, Tipo tipo, const CoresListagem& cores, const QString& spool);

}  // namespace ListagemCobradores
