#pragma once
// The movement history across all members: the movements of a range of ledger
// registers, read by register number, that fall in a date range and in the
// ranges of description, member number, category, collector and operator, one
// row each with a running sum, who posted it and when; a summary of the listed
// movements by description; and the printed list, 42 rows a page.
//
// The member's own status is not tested: movements of cancelled members are
// listed too. The member number shown is the member's current one; the number
// the movement was posted with shows beside it ("NºAntigo").
#include "core/records/CoresListagem.h"
#include "core/records/JuizoDiario.h"
#include "platform/grid/GridRules.h"
#include "platform/text/PackedRows.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

namespace HistoricoMovimentos {

struct Filtro {
    double registo1 = 1, registo2 = 0;  // register numbers; a start below 1 starts at 1
    double dia1 = 0, dia2 = 0;          // day numbers of the dates
    int documento1 = 1, documento2 = 40;
    double socio1 = 0, socio2 = 0;
    int tipo1 = 0, tipo2 = 0;
    int cobrador1 = 0, cobrador2 = 0;
    int operador1 = 0, operador2 = 0;
};

// The 15 columns of a row.
enum Coluna {
    ColNumReg,
    ColData,
    ColNumSocio,
    ColNumAntigo,
    ColNome,
    ColDocumento,
    ColNumDoc,
    ColDebito,
    ColCredito,
    ColSoma,
    ColOperador,
    ColDataOp,
    ColHoraOp,
    ColCodInt,
    ColPago,
    Colunas
};

struct Resultado {
    PackedRows linhas;  // the listed rows, Colunas cells each
    qint64 listados = 0;
    std::vector<QStringList> resumo;  // "Descrição", "Débitos", "Créditos"; the last row "Totais"
    qint64 considerados = 0;
    bool parado = false;
    // What could not be judged and is neither listed nor summed (a damaged
    // amount is listed as such, and out of the sums): named before the rows
    // are shown, and counted on the summary's last row.
    DeixadosDoDiario deixados;
    QString Aviso() const { return deixados.Aviso(QStringLiteral("da lista e do resumo")); }
};

// The operator entries of the ranges: "00 - N/Def", then every active operator
// of "SocFun.db_" in record order as its number, " - " and its restored name.
QStringList EntradasOperadores();
// The restored name of operator `numero`; empty for 0 or less.
QString NomeOperador(int numero);

// `descricoes`: the description entries of codes 1 to 40 as the ranges list
// them ("01-Quota"). The listed rows are kept packed, ready to be handed to
// the grid whole (a row of texts a cell would take ten times the memory).
// `progresso` runs now and then with the registers considered and the range's
// length; false stops the query.
Resultado Consultar(const Filtro& f, const QStringList& descricoes,
                    const std::function<bool(qint64 feitos, qint64 total)>& progresso = {});

// The pages the print takes at 42 rows a page, with `nota` (what the query
// left out, Resultado::Aviso) under the last row; at least 1.
int Paginas(int linhas, const QString& nota = {});

// Composes rows 0..linhas-1 into the spool, and `nota` under them (on a page
// of its own where the last has no room), announcing `total` pages in every
// page line; returns the pages composed. Raises VbError when the spool cannot
// be written.
int Compor(int linhas, const GridRules::CellText& texto, int total, const CoresListagem& cores, const QString& spool,
           const std::function<bool(int feitas)>& progresso = {}, const QString& nota = {});

}  // namespace HistoricoMovimentos
