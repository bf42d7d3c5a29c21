#pragma once
// The documents a member still has to settle: the valid movements of his
// ledger range (ContaCorrente::movimentos) that are debits or credits
// (codes below 31) not yet paid. The one-member window narrows them by dates
// and description codes and shows them in date order with a running balance;
// the letters take the same lines.
//
// Only the member's own registers are read, in large blocks; registers past
// the ledger's end are no movements, and a movement of another member inside
// the range is passed over.
#include "core/records/LedgerRecords.h"
#include "core/records/Saldos.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace DocumentosPorLiquidar {

// The grid's columns.
enum Coluna { ColNumReg, ColData, ColDescricao, ColNumDoc, ColDebito, ColCredito, ColSaldo, ColDia, Colunas };

// The pending documents of member `codInt` that `aceitar` admits, in ledger order.
std::vector<MovimentoConta> Pendentes(double codInt, const std::function<bool(const MovimentoConta&)>& aceitar = {});
// Their amounts as stored, for Saldos::DosDocumentos.
std::vector<Saldos::Documento> Valores(const std::vector<MovimentoConta>& docs);

// The texts of description codes 1 to 40 without trailing blanks (index = code).
std::vector<QString> Descricoes();
// The list entries "01-Quota" of the codes in use, in code order.
QStringList ListaDescricoes(const std::vector<QString>& descricoes);

// A range of the query: dates "dd-mm-yyyy" (a text that is no date is day 0)
// and description codes, all bounds included.
struct Intervalo {
    QString desde, ate;
    int codigoDe = 1, codigoAte = CodigosDescricao::Maximo;
};

// The query of the one-member window: its rows (Colunas texts each), oldest
// first (movements of one day in ledger order), each with the balance after
// it, from the same cents as his balance (Saldos::DosDocumentos: the last
// row's is his balance less the documents the ranges leave out). A member
// whose balance cannot be known has no balance on any row: why goes to
// `semSaldo` (empty when it can be known).
std::vector<QStringList> Consultar(double codInt, const Intervalo& intervalo, QString* semSaldo = nullptr);

// The collector of member `codInt` (0: the office, also when he has none).
double CobradorDoSocio(double codInt);

// An amount as the grid shows it ("###,##0.00").
QString Valor(double v);

}  // namespace DocumentosPorLiquidar
