/*
 * Walks the rows of a listing and calls back for each page top, row and footer in printing order.
 */
#include "members/model/PaginacaoLocal.h"

namespace PaginacaoLocal {

// `porPagina` must be above 0. With 42 a page, 41 rows give 1 page and 84 give 3, the third
// without rows.
int Paginas(int linhas, int porPagina) { return linhas / porPagina + 1; }

int Paginar(int linhas, int porPagina, double passo, const Passos& passos)
{
    const int paginas = Paginas(linhas, porPagina);
    int pagina = 1, naPagina = 0;
    passos.inicio(pagina, paginas);
    for (int i = 0; i < linhas; ++i) {
        passos.linha(i, pagina, naPagina * passo);
        if (++naPagina == porPagina) {
            passos.rodape(pagina, paginas, (naPagina + 1) * passo);
            naPagina = 0;
            passos.inicio(++pagina, paginas);
        }
    }
    passos.rodape(pagina, paginas, (naPagina + 1) * passo);
    return pagina;
}

}  // namespace PaginacaoLocal
