#pragma once
// Row tables as the windows' grids hold them (one text list per data row),
// sorted the grid's way while they are still off screen.
#include <QStringList>
#include <vector>

namespace TabelaLinhas {

// Sorts the rows generic ascending on columns `primeira` to `ultima` in turn
// (numbers as numbers); rows that compare equal keep their order.
void Ordenar(std::vector<QStringList>& linhas, int primeira, int ultima);

}  // namespace TabelaLinhas
