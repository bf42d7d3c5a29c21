#pragma once
// The statistics of the listings by category, nationality, marital status, age
// and sex: how many members have each value, as a table, a bar chart drawn into
// a picture file, and a printed page with the chart, the title and the table.
// The counting is the window's; this is what turns the counts into the table's
// order, the picture and the page.
#include "core/records/CoresListagem.h"

#include <QImage>
#include <QString>
#include <vector>

namespace EstatisticaListagem {

struct Linha {
    QString valor;
    qint64 contagem = 0;
    bool operator==(const Linha&) const = default;
};
using Tabela = std::vector<Linha>;

// Largest count first; equal counts keep their order.
void OrdenarPorContagem(Tabela& t);

// The chart label of a row: the value, " (", the count and ")".
QString Rotulo(const Linha& l);

// The age bands that hold at least one of the ages, in band order (ages below
// 0 count nowhere, ages of 100 and over in "+ 100 anos"), without the total.
Tabela FaixasEtarias(const std::vector<int>& idades);
// The "Total" row: the sum of the counts.
Linha Total(const Tabela& t);

// The chart: one bar per row, in the table's order, its count above it and its
// label under the bars' legend; a white picture with only the frame and the
// legend's title when the table is empty.
QImage Grafico(const Tabela& t, QSize tamanho = {730, 710});
// Writes the chart as a PNG file at `caminho`; false when it cannot be written.
bool GravarGrafico(const Tabela& t, const QString& caminho);

// The longest picture path a print box's kind holds.
inline constexpr int CaminhoMaximo = 100;

struct Pagina {
    QString titulo;
    QString descricao;       // the line under the title (the age listing only); none when null
    QString cabecalhoValor;  // the printed value heading
    Tabela linhas;           // the grid's rows, a "Total" row included
    QString grafico;         // the chart picture; no chart box when empty
    CoresListagem cores;
};

inline constexpr int LinhasPagina = 42;

// Composes the statistics page into the spool at `spool` and returns the
// pages: the page header, the chart, the title, the headings and 42 rows on
// page 1; later pages carry rows only, from 8.5 cm. Raises VbError when the
// spool cannot be written.
int Compor(const Pagina& p, const QString& spool);

}  // namespace EstatisticaListagem
