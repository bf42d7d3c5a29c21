#pragma once
// A member's account statement over a range of dates: the balance brought
// forward from before the range ("Saldo Anterior", in the debit column), every
// valid movement of the range by date and register number with the balance
// after it, and the totals of the valid movements up to the end of the range.
// Also what the statement window looks members up with: the number typed
// (matched as text, active members only), the list of active members that the
// next and previous buttons walk, and the movement descriptions, whose NUL
// characters are repaired when the window loads.
#include "core/records/FichaSocio.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace ExtractoConta {

// The statement grid's columns.
enum Coluna {
    ColNumReg, ColData, ColDescricao, ColNumDoc, ColDebito, ColCredito, ColSaldo, ColDia, ColReg, ColCodigo, ColPago,
    Colunas
};
inline const QString SaldoAnterior = QStringLiteral("Saldo Anterior");

struct Extracto {
    std::vector<QStringList> linhas;  // the grid's rows below its header, Colunas texts each
    QString DebitoT, CreditoT, Saldos;  // "###,##0.00", or ValorDanificado
    QString motivo;                     // why the balance cannot be known; empty when it can
};

// The statement of member `codInt` from `desde` to `ate` (both "dd-mm-yyyy",
// both included). Its balances come from the one source (core/records/Saldos):
// a member whose balance cannot be known has no totals, and his running
// balance stops at the movement that makes it unknown (from the first row
// when that is none of his movements).
Extracto Construir(double codInt, const QString& desde, const QString& ate);

// An amount as the statement shows it.
QString Valor(double v);

// The first active member whose trimmed number is `numero`, exactly as typed.
std::optional<FichaSocio> SocioPorNumero(const QString& numero);
// Member `codInt`, whatever its status; none when the slot is empty.
std::optional<FichaSocio> Socio(double codInt);
// The member's photo file when it names one that exists, else empty.
QString Fotografia(double codInt);

// The active members with a number, by number (numbers compared as numbers).
struct SocioLista {
    double CodInt = 0;
    QString NumSocio;
};
std::vector<SocioLista> ListaSocios();
// The member after (`passo` 1) or before (-1) the one numbered `numero`; none at the ends or when absent.
std::optional<SocioLista> Vizinho(const std::vector<SocioLista>& lista, const QString& numero, int passo);

// Removes the NUL characters of descriptions 1 to 30 (written back trimmed and
// padded) and returns the list entries "01 - Quota" of those not blank. A
// repair that cannot be written is left for the next load.
QStringList RepararDescricoes();

}  // namespace ExtractoConta
