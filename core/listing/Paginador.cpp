/*
 * Counts lines and pages and calls the top and footer callbacks at each page change. It needs
 * comecar() first, then linha() before quebrar() for each line, and terminar() once.
 */
#include "core/listing/Paginador.h"

Paginador::Paginador(Regras regras, Inicio inicio, Rodape rodape)
    : m_regras(regras), m_inicio(std::move(inicio)), m_rodape(std::move(rodape))
{
}

void Paginador::comecar()
{
    m_pagina = 1;
    m_linhas = 0;
    if (m_inicio)
        m_inicio(m_pagina);
}

double Paginador::linha() { return m_linhas++ * m_regras.passo; }

void Paginador::quebrar(bool outraSegue, int limite)
{
    if (m_linhas < (limite > 0 ? limite : m_regras.linhasPagina))
        return;
    if (!outraSegue && !m_regras.fecharPaginaCheia)
        return;
    fechar();
    ++m_pagina;
    m_linhas = 0;
    if (m_inicio)
        m_inicio(m_pagina);
}

int Paginador::terminar()
{
    fechar();
    return m_pagina;
}

void Paginador::fechar()
{
    // With 42 lines and a step of 0.5, the last line sits at 20.5 and the footer at 21.5.
    if (m_rodape)
        m_rodape(m_pagina, (m_linhas + 1) * m_regras.passo);
}

int Paginador::paginas(int linhas, const Regras& regras)
{
    Paginador p(regras);
    p.comecar();
    for (int i = 0; i < linhas; ++i) {
        p.linha();
        p.quebrar(i + 1 < linhas);
    }
    return p.terminar();
}
