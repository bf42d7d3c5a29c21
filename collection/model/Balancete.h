#pragma once
// The balance sheet of the members ("Balancete de Sócios") and the general
// collection map ("Mapa de Cobrança"): what each member owed at a cut-off date,
// from one pass over the ledger and one over the member file, and the paged
// reports composed from the rows as the grid holds them (in the user's order).
//
// Both reports carry their amounts from page to page: a page holds 40 rows
// (39 on a balance sheet that names its collector), ends with "A transportar"
// and the sums so far, and the last page ends with the totals line. The page
// after a full page holds the headings and the totals alone.
#include "core/listing/ImpressaoListagem.h"
#include "core/records/CoresListagem.h"
#include "platform/grid/GridRules.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace Balancete {

// The bounds of a query, all included; codes as the ranges' entries give them.
struct Filtro {
    double corte = 0;  // day number of the cut-off date
    int ano = 0;       // the year of the year columns (today's year)
    double socio1 = 0, socio2 = 0;
    int categoria1 = 0, categoria2 = 0;
    int cobrador1 = 0, cobrador2 = 0;
    bool soComSaldo = false;  // "Listar apenas sócios c/saldo ": general debits = credits left out
};

struct Resultado {
    std::vector<QStringList> linhas;
    qint64 totalDebitos = 0, totalCreditos = 0;  // of the general columns, cents
    QString avisoSemSocio;                       // of movements naming no member; empty for none
    QStringList semSaldo;                        // members whose balance cannot be known, by number
    bool balancete = false;                      // the balance sheet's, not the map's
    bool parado = false;
};

// The progress of a query: the phase (0 the ledger, 1 the members), done and
// all; false stops it (the rows so far are returned, marked `parado`).
using Progresso = std::function<bool(int fase, qint64 feitos, qint64 total)>;

// The 8 columns of the balance sheet: number, name, year debits, credits and
// balance, general debits, credits and balance (amounts "###,##0.00"), sorted
// ascending on all columns from the number. A member whose balance cannot be
// known shows ValorDanificado in all six amount columns, has no part in the
// totals and is named (semSaldo).
Resultado Consultar(const Filtro& f, const Progresso& progresso = {});

// The 7 columns of the collection map: number, name, balance, and the four
// blanks the collector fills in by hand; only balances other than 0; sorted
// ascending on all columns from the number. No sum of years: `ano` is unused.
// A member whose balance cannot be known (a damaged amount among his valid
// movements) has no row and no part in the totals: the map names him.
Resultado ConsultarMapa(const Filtro& f, const Progresso& progresso = {});

// The one message of a query: the movements of no member, and the members
// left out of the totals or the map (at most Saldos::MaximoNomeados named);
// empty when there is nothing to tell.
QString Mensagem(const Resultado& r);

// The blanks of the map's last four columns.
extern const QStringList BrancosMapa;

struct Impressao {
    QString data;  // the cut-off date as typed, in the title
    // The balance sheet's collector line ("Cobrador: " + this); none when the
    // two collector bounds differ.
    std::optional<QString> cobrador;
    ImpressaoListagem::Fonte fonte;
    CoresListagem cores;
};

// The rows a page of the balance sheet holds, and the pages `linhas` rows take
// (a full last page is followed by the page of the totals).
int LinhasPagina(bool comCobrador);
int PaginasBalancete(int linhas, bool comCobrador);
int PaginasMapa(int linhas);

// Composes the balance sheet of rows 0..linhas-1 (8 columns through `texto`)
// into the spool; returns the pages. `progresso` runs after every row; false
// stops (0 is returned). Raises VbError when the spool cannot be written.
int ComporBalancete(const Impressao& i, int linhas, const GridRules::CellText& texto, const QString& spool,
                    const std::function<bool(int feitas)>& progresso = {});
// The same for the collection map (7 columns).
int ComporMapa(const Impressao& i, int linhas, const GridRules::CellText& texto, const QString& spool,
               const std::function<bool(int feitas)>& progresso = {});

}  // namespace Balancete
