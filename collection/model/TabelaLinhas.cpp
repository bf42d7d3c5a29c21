#include "collection/model/TabelaLinhas.h"

#include "core/grid/GridRules.h"

namespace TabelaLinhas {

void Ordenar(std::vector<QStringList>& linhas, int primeira, int ultima)
{
    if (linhas.size() < 2)
        return;
    const std::vector<int> ordem =
        GridRules::sortOrder(0, int(linhas.size()) - 1, primeira, ultima, GridRules::SortGenericAscending,
                             [&](int r, int c) { return linhas[size_t(r)].value(c); });
    std::vector<QStringList> r;
    r.reserve(linhas.size());
    for (int i : ordem)
        r.push_back(std::move(linhas[size_t(i)]));
    linhas = std::move(r);
}

}  // namespace TabelaLinhas
