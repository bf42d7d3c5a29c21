#pragma once
// The birthday listing: each active member's next birthday from today and the
// age completed on it, within a range of dates and member numbers; the count
// of birthdays per month with its chart; and the prints of both. A birthday on
// 29 February falls on 28 February in years without that day.
#include "listings/model/ListagensEspeciais.h"
#include "platform/grid/GridRules.h"
#include "platform/text/PackedRows.h"

#include <QDate>
#include <QImage>
#include <QString>
#include <array>
#include <optional>

namespace Aniversarios {

struct Proximo {
    QDate nascimento;
    QDate data;
    int anos = 0;  // the year of the next birthday less the year of birth
};
// None when the birth date is no date.
std::optional<Proximo> ProximoAniversario(const QString& nascimento, const QDate& hoje);

struct Meses {
    std::array<int, 12> contagem{};  // January first
    double maiorNumero = 0;          // the highest member number in use
};
// Every active member with a valid birth date, counted by birth month.
Meses ContarMeses();

struct Criterios {
    QString desde, ate;      // dates "dd-mm-yyyy"
    QString socio1, socio2;  // member numbers
};
// Rows: next birthday, "n anos", birth date, Nº, name, address, locality,
// CodInt, day number, mobile phone; sorted from the day number on. A stop
// keeps the rows found so far, sorted. The rows are packed as the grid keeps
// them, for the window to hand over whole.
PackedRows Consultar(const Criterios& c, const ListagensEspeciais::Progresso& progresso = {});

// The page estimate: (rows + 1.4 × birthday groups) / 41, rounded up.
int EstimarPaginas(int linhas, const GridRules::CellText& texto);

// The criteria line of both prints.
QString LinhaCriterios(const Criterios& c);

// The listing, grouped by birthday ("Dia.: "), 41 lines a page; with
// `comSaldo` the balance replaces the birth date, age and mobile phone.
// `estimativa` is the total the page lines announce, never below the pages
// composed. `progresso` after every row (false stops; what was composed is kept).
int Imprimir(int linhas, const GridRules::CellText& texto, const Criterios& c, bool comSaldo,
             const ListagensEspeciais::FonteListagem& fonte, int estimativa, const QString& spool,
             const std::function<bool(int feitas, int pagina)>& progresso = {});

// The month chart: one bar a month, labelled "Mês (n)", no legend.
QImage Grafico(const std::array<int, 12>& meses, QSize tamanho);

// The statistics page: title, the chart picture file, the criteria and the twelve months.
void ImprimirEstatistica(const std::array<int, 12>& meses, const QString& grafico, const Criterios& c,
                         const QString& spool);

}  // namespace Aniversarios
