#pragma once
// Which members a direct-debit operation debits, and by how much: the members
// within the chosen ranges of bank, number and category who have given a bank
// authorisation, each accepted with its amount or refused with the reason, in
// the member file's order. A member's balance is his valid debits less his
// valid credits dated on or before the pending-documents date.
//
// Amounts and bounds are whole cents, so a balance of 100,00 meets a bound of
// 100,00 exactly; an accepted amount is never below 0,01.
#include "bank/model/LinhaDebito.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace SeleccaoDebitos {

inline const QString MotivoForaIntervalo = QStringLiteral("Valor C/c fora do Intervalo");
inline const QString MotivoNIB = QStringLiteral("NIB inválido");
inline const QString MotivoZero = QStringLiteral("Valor a zero");

struct Criterios {
    QString BancoDe, BancoAte;  // bank names; compared in capitals, both included
    double SocioDe = 1, SocioAte = 0;  // member numbers, both included
    int CategoriaDe = 1, CategoriaAte = 30;
    qint64 SaldoMinimo = 1, SaldoMaximo = 10000;  // cents
    qint64 ValorFixo = 0;  // cents; when not 0 every valid NIB is debited this amount
    QString DataPendentes;  // movements dated after it do not count
    QString CodEntidadeCredora;  // for the company reference
    QString RefOperacao;  // for the transfer reference
    bool ApenasAceites = true;  // refused members get no row
};

// The rows for these criteria, read from the member file, the members' bank
// data and the movement ledger of the current folder. Raises the first read
// failure as a VbError: a list made from part of a file is not shown. A
// member within the ranges whose balance cannot be known gets no row: his
// number goes to `semSaldo`, for the window to name before anything is sent.
std::vector<LinhaDebito> Seleccionar(const Criterios& criterios, QStringList* semSaldo = nullptr);

}  // namespace SeleccaoDebitos
