#pragma once
// The evolution of the number of members (soc392): per calendar year from
// 1800 to 2300, the members admitted, the members cancelled (in the year of
// their cancellation date, or of their admission when it has none) and the
// running number of members. Every year with admissions or cancellations has
// a row, so every cancellation enters the running total.
#include "core/records/CoresListagem.h"
#include "statistics/model/Documento.h"
#include "statistics/model/Graficos.h"

#include <QStringList>
#include <vector>

namespace EvolucaoSocios {

constexpr int PrimeiroAno = 1800, UltimoAno = 2300;
constexpr int LinhasPagina = 42;

struct Linha {
    int ano = 0;
    double novos = 0, anulados = 0, total = 0;
};

// One pass over "socsave.dbf"; the cancellations read once from "SocNulos.db_".
std::vector<Linha> Contar();

// The grid's texts: "  Ano  |Novos|Anulados|Total" and a row per year, plain whole numbers.
QList<QStringList> Grelha(const std::vector<Linha>& linhas);

// The printed table, 42 rows a page, each page with the header, title and headings.
Estatisticas::Documento Tabela(const QList<QStringList>& grelha, const CoresListagem& cores);
// The chart of the grid: columns 1 to 3 of each row, labelled by column 0.
Graficos::Parametros Grafico(const QList<QStringList>& grelha);

}  // namespace EvolucaoSocios
