#pragma once
// The page rule of the printed listings. Lines go down a page one step apart
// from the place of its first line; a page ends when it holds its last line and
// another line follows, or, for printouts that always close a full page, even
// when none follows (they end on a page of headings and footer alone). Each
// page opens with its top (page header, title, column headings) and closes
// with its footer one empty line below its last line.
//
// The composer drives it line by line:
//
//   Paginador p(regras, [&](int pagina) { topo(pagina); }, [&](int pagina, double y) { rodape(pagina, y); });
//   p.comecar();
//   for (int i = 0; i < n; ++i) {
//       escrever(i, p.linha());           // the line's offset from the first line's place
//       p.quebrar(i + 1 < n);            // the page ends here when full
//   }
//   const int paginas = p.terminar();
//
// A group header ends its page at a limit of its own (a header may not be the
// last line, or may be a line beyond the page's lines), so quebrar() takes the
// limit. Without callbacks the same run only counts the pages, which is how a
// listing learns the total its footers announce before it writes them.
#include <functional>

class Paginador {
public:
    struct Regras {
        int linhasPagina = 42;
        double passo = 0.5;
        // Close a page as soon as it is full, also after the last line.
        bool fecharPaginaCheia = false;
    };
    using Inicio = std::function<void(int pagina)>;
    // `y`: the footer's offset from the first line's place, one empty line below the last line.
    using Rodape = std::function<void(int pagina, double y)>;

    explicit Paginador(Regras regras, Inicio inicio = {}, Rodape rodape = {});

    // Opens page 1.
    void comecar();
    // The next line's offset from the first line's place; moves down one step.
    double linha();
    // After a line: ends the page when it holds `limite` lines (the page's own
    // count when 0) and another line follows (always, with fecharPaginaCheia).
    void quebrar(bool outraSegue, int limite = 0);
    // Closes the last page; the pages laid out.
    int terminar();

    int pagina() const { return m_pagina; }
    int linhasNaPagina() const { return m_linhas; }

    // The pages `linhas` plain lines take.
    static int paginas(int linhas, const Regras& regras);

private:
    void fechar();

    Regras m_regras;
    Inicio m_inicio;
    Rodape m_rodape;
    int m_pagina = 0;
    int m_linhas = 0;
};
