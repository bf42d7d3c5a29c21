#pragma once
// The members a batch of payment requests goes to, and what each request
// carries: the selection by number, category, balance, collector and e-mail
// ranges, one member added by hand, the lookups of the adding panel, and each
// member's pending documents up to a cut-off date with their running balance.
//
// A member's side records (second record with the e-mail address, collector
// assignment) may be missing: he then has no address and collector 0. The
// balance a request states is that of the account totals (Saldos::DasContas).
// The selection reads each side file once, whole.
#include "core/records/FichaSocio.h"
#include "core/records/Saldos.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace PedidosLote {

// The list's columns.
enum Coluna {
    ColCodInt,
    ColNumero,
    ColNome,
    ColMorada,
    ColLocalidade,
    ColSaldo,
    ColCobrador,
    ColEmail,
    ColVMail,
    Colunas
};

// An address holds "@" and "." anywhere.
bool EmailValido(const QString& email);

enum class OpcaoEmail { Todos, ComEmail, SemEmail };

struct Filtro {
    double socio1 = 1, socio2 = 0;  // member numbers by value
    int categoria1 = 0, categoria2 = 99;
    double saldo1 = 0.01, saldo2 = 999.99;
    int cobrador1 = 0, cobrador2 = 99;
    OpcaoEmail email = OpcaoEmail::Todos;
};

// A member's row (Colunas texts) from his record and side records.
QStringList Linha(const FichaSocio& s, double saldo, double cobrador, const QString& email);

// Told after each member record read; false stops (the rows so far are returned).
using Progresso = std::function<bool(qint64 lidos, qint64 total)>;

// The active members the filter takes, never one with a balance of 0, sorted
// on the columns from the number on. A member whose balance cannot be known
// (Saldos) is in no range of balances: when he passes every other
// test his number goes to `semSaldo`, for the window to tell. A member whose
// record in "socsave2.dbf" is damaged (the file ends inside it, or its texts
// hold zeros: FichasSocios::SegundasDanificadas) has no address to show or
// send to; where the e-mail decides he is left out, his address unknown, and
// when he passes every other test `segundaCortada` gets the message that
// names him. A member record whose texts hold zeros is none (FicheiroSocios).
std::vector<QStringList> Seleccionar(const Filtro& f, const Progresso& progresso = {}, QStringList* semSaldo = nullptr,
                                     QString* segundaCortada = nullptr);

// The row of member `codInt`, whatever his status, and his balance (the row
// shows 0,00 for one that cannot be known: the caller refuses him); none when
// there is no such record, or its texts hold zeros. A damaged second record
// gives no address.
struct Adicao {
    QStringList linha;
    Saldo saldo = Saldo::Sabido(0);
    FichaSocio ficha;
};
std::optional<Adicao> LinhaDoSocio(double codInt);

// The lookups of the adding panel: the first member whose trimmed field equals
// the text (by number only an active member).
enum class Campo { Numero, BI, NIF, Telefone, Telemovel };
std::optional<FichaSocio> Procurar(Campo campo, const QString& texto);
// "Nº de Sócio não atribuido." and the others, by field.
QString NaoAtribuido(Campo campo);

// One pending document line: date, description, document number, debit,
// credit, balance after it, day number.
enum ColunaDoc { DocData, DocDescricao, DocNumero, DocDebito, DocCredito, DocSaldo, DocDia, DocColunas };
// A request's documents and what it asks, from the same cents as the
// member's balance (Saldos::DosDocumentos): the total is his balance less his
// documents dated after the cut-off, the figure every other window states
// for him; each line's balance is that total less the lines after it.
struct Documentos {
    std::vector<QStringList> linhas;  // in date order
    // The total asked, the balance of the last line, in cents; none when his
    // balance cannot be known (no line then shows a balance): no request
    // states a figure for him.
    std::optional<qint64> total;
};
// The documents of member `codInt` dated up to day `limite` (a date that is no
// date is day 0), from his own ledger registers. `descricoes` as
// DocumentosPorLiquidar::Descricoes gives them.
Documentos DocumentosAte(double codInt, double limite, const std::vector<QString>& descricoes);
// The same for several members in one pass over the registers their ranges
// span: a member's movements lie scattered over the whole ledger, so reading
// each member's range apart would read the ledger once per member. Each
// member keeps only movements inside his own range; a member without
// documents is absent.
std::unordered_map<qint64, Documentos> DocumentosDe(const std::vector<double>& codInts, double limite,
                                                    const std::vector<QString>& descricoes);

}  // namespace PedidosLote
