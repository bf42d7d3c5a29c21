#include "collection/model/TabelaLinhas.h"

#include "platform/grid/GridRules.h"

namespace TabelaLinhas {

namespace {

void permutar(std::vector<QStringList>& linhas, int primeira, const std::vector<int>& ordem)
{
    std::vector<QStringList> r;
    r.reserve(ordem.size());
    for (int i : ordem)
        r.push_back(std::move(linhas[size_t(i)]));
    for (size_t k = 0; k < r.size(); ++k)
        linhas[size_t(primeira) + k] = std::move(r[k]);
}

}  // namespace

void Ordenar(std::vector<QStringList>& linhas, int primeira, int ultima)
{
    const int n = int(linhas.size());
    if (n < 2)
        return;
    const GridRules::CellText texto = [&](int r, int c) { return linhas[size_t(r)].value(c); };
    // The first column decides almost every pair: it alone is keyed for all
    // rows, the others only within runs that tie on it (the same order as a
    // sort on all the columns at once).
    permutar(linhas, 0, GridRules::sortOrder(0, n - 1, primeira, primeira, GridRules::SortGenericAscending, texto));
    if (ultima <= primeira)
        return;
    for (int i = 0; i < n;) {
        int j = i + 1;
        while (j < n &&
               GridRules::compareGeneric(linhas[size_t(j)].value(primeira), linhas[size_t(i)].value(primeira)) == 0)
            ++j;
        if (j - i > 1)
            permutar(linhas, i,
                     GridRules::sortOrder(i, j - 1, primeira + 1, ultima, GridRules::SortGenericAscending, texto));
        i = j;
    }
}

}  // namespace TabelaLinhas
