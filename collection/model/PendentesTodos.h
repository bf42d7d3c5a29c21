#pragma once
// The pending documents of all members ("Documentos por Liquidar") and the
// detailed collection map built from the same query: every valid movement not
// settled and not a payment, of an active member, within dates, member
// numbers, description codes, categories and collectors. The rows are the
// windows' grid rows (Colunas texts), computed off screen: the query, the two
// subtotal walks (SomarGrid), the band colours and the two printed reports,
// whose page total is counted by running the same layout without writing.
//
// The paid mark (F12) rewrites only the 4 bytes of Pago of one movement, under
// the shared-workstation lock taken by the caller, and only while the movement
// is still pending and still that member's, once a posting a stopped
// workstation left half-written is completed.
#include "core/records/CoresListagem.h"
#include "core/records/JuizoDiario.h"
#include "core/records/Saldos.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace PendentesTodos {

enum class Variante { Documentos, Mapa };  // soc332, soc040812

// The columns of the pending-documents grid.
enum Coluna {
    ColNumero,
    ColNome,
    ColData,
    ColDescricao,
    ColNumDoc,
    ColDebito,
    ColCredito,
    ColSaldo,
    ColSoma,
    ColNomeChave,
    ColNumeroChave,
    ColCodInt,  // the member key of SomarGrid
    ColDia,     // soc332: the day number; the map: the day number as well
    ColReg,     // soc332: NumReg; the map: the locality without postal code
    Colunas = 14,
    // The map's own columns.
    ColLocalidade = 13,
    ColMorada = 14,
    ColCodInt2 = 15,
    ColDia2 = 16,
    ColTelefone = 17,
    ColunasMapa = 18,
};
int ColunasDe(Variante v);

// Bounds, all included: day numbers, member numbers by value, codes.
struct Filtro {
    double dia1 = 0, dia2 = 0;
    double socio1 = 0, socio2 = 0;
    int descricao1 = 0, descricao2 = 99;
    int categoria1 = 0, categoria2 = 99;
    int cobrador1 = 0, cobrador2 = 99;
};

struct Resultado {
    std::vector<QStringList> linhas;   // sorted as the query leaves them
    double debitos = 0, creditos = 0;  // whole cents; damaged amounts and unknown balances left out
    int documentos = 0;
    bool parado = false;
    // The movements that may be pending documents but cannot be judged (lost,
    // a damaged status, date or member code): never listed, named by number,
    // with the members whose documents may have been lost.
    DeixadosDoDiario deixados;
    QList<qint64> naoJulgados;  // deixados' movements
    // The numbers of the members listed whose balance cannot be known: their
    // documents are listed, but no total of theirs is stated or summed.
    QStringList semSaldo;
};
// What the window tells of a query before anything is printed: the movements
// that cannot be judged and the members whose totals are not stated; empty
// when there are none.
QString Aviso(const Resultado& r);
// Told after each ledger record read; false stops.
using Progresso = std::function<bool(qint64 lidos, qint64 total)>;

// The query; the rows come sorted by member number, code and date (soc332) or
// by code and date (the map); SomarGrid is the caller's next step.
Resultado Consultar(Variante v, const Filtro& f, const Progresso& progresso = {});

// The subtotals: soc332 writes each member's subtotal (column 7) and the
// running total (column 8) on his last row; the map writes the member's
// running balance and the running total on every row. Both copy the name into
// column 1 on a member's first row. With `contas` (Saldos::DasContas), a
// member whose balance cannot be known has no subtotal or running balance
// (ValorDanificado in their place) and adds nothing to the running total, and
// soc332 returns the rows whose subtotal differs from the member's balance of
// the account totals.
std::vector<int> SomarGrid(Variante v, std::vector<QStringList>& linhas, const Saldos* contas = nullptr);

// The orders: soc332 0 number, 1 name; the map 0 number, 1 name, 2 address.
void Ordenar(Variante v, std::vector<QStringList>& linhas, int ordem);

// The band colours: per row, the colour of columns 0 and 7 and, on every second
// row, of columns 2 to 6 (0: none). From 10000 grid rows on (heading row
// included), none at all.
constexpr double BandaA = 16443094, BandaB = 14545136, Rosa = 14999551, Vermelho = 255;
struct Bandas {
    std::vector<double> cor;        // per row
    std::vector<bool> meio;         // columns 2 to 6 too
    std::vector<bool> ultimoSocio;  // the member's last row (the map's bold balance)
    int socios = 0;
};
Bandas Faixas(const std::vector<QStringList>& linhas);

struct Impressao {
    CoresListagem cores;
    std::optional<QString> cobrador;  // soc332's collector line
    double direita = 20.3;            // the map's right edge R
    QString deixados;                 // what the query left out (Aviso), printed below the last row
};
using ProgressoImpressao = std::function<bool(int feitas)>;
// The pages the report of these rows takes.
int Paginas(Variante v, const Impressao& i, const std::vector<QStringList>& linhas);
// Composes the report into the spool; returns the pages (0 when stopped).
// Raises VbError when the spool cannot be written.
int Compor(Variante v, const Impressao& i, const std::vector<QStringList>& linhas, const QString& spool,
           const ProgressoImpressao& progresso = {});

// The paid mark.
enum class Marca {
    Feito,
    SemRegisto,   // no register inside the ledger
    JaLiquidado,  // settled, annulled or no longer a pending document
    OutroSocio,   // the register no longer belongs to that member
    Falhou,       // the write failed
    PorConcluir,  // a posting left half-written could not be completed first
    Recusado,     // the member's balance cannot be known, or the ledger ends cut: `motivo` says why
};
Marca MarcarPago(double numReg, double codInt, QString* motivo = nullptr);

}  // namespace PendentesTodos
