/*
 * Keeps rows back and writes them below those already filled; until `terminar` runs, the grid may
 * hold empty rows at its end.
 */
#include "accounts/windows/EnchimentoGrelha.h"

#include "platform/widgets/grid/MSFlexGrid.h"

EnchimentoGrelha::EnchimentoGrelha(MSFlexGrid& grelha) : m_grelha(grelha), m_linhas(grelha.Rows()) {}

void EnchimentoGrelha::despejar()
{
    // From a grid of 1 row, 256 kept rows need 257 and get 257; the next 256 need 513 and get 514.
    const int precisas = m_linhas + int(m_pendentes.size());
    if (precisas > m_grelha.Rows())
        m_grelha.setRows(std::max(precisas, 2 * m_grelha.Rows()));
    for (QStringList& textos : m_pendentes)
        m_grelha.gridModel()->setRowTexts(m_linhas++, textos);
    m_pendentes.clear();
}

void EnchimentoGrelha::terminar()
{
    despejar();
    m_grelha.setRows(m_linhas);
}
