#pragma once
// The printed debit list of a direct-debit operation: the PS2 window's rows on
// landscape pages of 27 rows, each page with the header design "soccab.inf",
// the title with the operation date and the column titles, and closed by the
// amount carried ("A transportar") or, on the last page, "Total a Debitar",
// then "Página Nº p de t". The carried amount sums every accepted row met so
// far in the list's order, printed or not; the refused-only list shows zeros.
//
// Composed as print boxes into a spool, from the rows (never from the texts the
// grid shows); the window hands the spool to the preview or the printer.
#include "bank/model/LinhaDebito.h"
#include "core/records/CoresListagem.h"

#include <QString>
#include <vector>

namespace ListaDebitos {

inline const QString Titulo = QStringLiteral("Relação da transferência bancária a realizar dia ");
inline const QString TituloPrevisao = QStringLiteral("Listagem de sócios a quem efectuar débitos directos");
inline const QString ATransportar = QStringLiteral("A transportar");
inline const QString TotalADebitar = QStringLiteral("Total a Debitar");

constexpr int LinhasPagina = 27;

enum Filtro {
    Todas = 0,
    Aceites = 1,
    Recusadas = 2
};  // the options "Imprimir toda a tabela", "só válidas", "só inválidas"

struct Opcoes {
    Filtro filtro = Aceites;
    QString dataOperacao;  // as typed in the window
    QString fonte = QStringLiteral("Arial");
    double tamanho = 8;
    bool negrito = false;
    bool italico = false;
    CoresListagem cores = CoresListagem::Padrao();
};

// The NIB in four groups of 4, 4, 11 and 2 characters, one blank between them.
QString NIBAgrupado(const QString& nib);

// The pages announced: the rows printed, 27 a page, at least 1.
int Paginas(const std::vector<LinhaDebito>& linhas, Filtro filtro);

// Composes the list into a new spool at `spool`; returns the pages. Raises
// VbError when the spool cannot be written; the spool is then deleted.
int Compor(const std::vector<LinhaDebito>& linhas, const Opcoes& opcoes, const QString& spool);

}  // namespace ListaDebitos
