#pragma once
// STAND-IN for the listing engine's paginator, which is not built yet. Only
// the printout of the automatic renumbering uses it; once the listing engine
// has its paginator, that printout lays its pages out through it and this
// file goes.
//
// The page rule of the system's listings: rows go down a page at a fixed step;
// a page is closed the moment it holds its last row, even when no row follows,
// so a listing whose rows exactly fill its pages ends on a page that holds
// only its headings and its footer. A listing of n rows at k a page thus has
// n / k + 1 pages (whole division), the count the printed footers announce.
#include <functional>

namespace PaginacaoLocal {

struct Passos {
    // The top of page `pagina` of `paginas`: header, title, column headings.
    std::function<void(int pagina, int paginas)> inicio;
    // Row `linha` (from 0) at `y` below the first row's place.
    std::function<void(int linha, int pagina, double y)> linha;
    // The footer of page `pagina`, at `y` (one step below the page's last row).
    std::function<void(int pagina, int paginas, double y)> rodape;
};

int Paginas(int linhas, int porPagina);

// Lays `linhas` rows out, `porPagina` a page, `passo` apart; returns the pages.
int Paginar(int linhas, int porPagina, double passo, const Passos& passos);

}  // namespace PaginacaoLocal
