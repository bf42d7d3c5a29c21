#pragma once
// Appends rows of texts to a grid as a long report finds them. The grid grows
// by doubling, so 400,000 rows change its shape a few dozen times instead of
// once a batch, and it is cut to the rows filled when the report ends. Rows
// are kept a few hundred at a time only: their texts are freed while the
// memory they took is still at hand, instead of a whole report's texts at
// the end (most of the time of a long report went to the allocator).
#include <QStringList>
#include <vector>

class MSFlexGrid;

class EnchimentoGrelha {
public:
    explicit EnchimentoGrelha(MSFlexGrid& grelha);

    void acrescentar(QStringList textos)
    {
        m_pendentes.push_back(std::move(textos));
        if (m_pendentes.size() >= Lote)
            despejar();
    }
    // Writes the rows kept so far into the grid.
    void despejar();
    // Writes them and cuts the grid after the last row filled.
    void terminar();

private:
    static constexpr size_t Lote = 256;
    MSFlexGrid& m_grelha;
    int m_linhas;  // rows filled, the heading included
    std::vector<QStringList> m_pendentes;
};
