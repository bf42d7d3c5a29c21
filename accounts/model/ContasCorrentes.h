#pragma once
// The rules every reader and writer of the current accounts shares.
#include "accounts/model/LedgerRecords.h"

#include <optional>
#include <vector>

namespace ContasCorrentes {

// Takes the next number of a counter file ("sochisreg.db_", "socrecreg.db_"):
// the last number plus 1, written back at once; 1 for a missing or empty file.
// None when the counter could not be written.
std::optional<double> TomarNumero(const QString& counterFile);

// The receipt number that follows `numeracao`: the next number with at least
// three digits, the series without its trailing blanks, and the year when
// JuntarAno is -1 ("042/A2026").
QString NumeroRecibo(const NumeracaoRecibos& numeracao, int ano);

// Issues the next receipt number: record 1 of "SocNotaNr.dbf" (created empty
// when missing, so the first number is 001) gets its UltimoNum advanced and is
// written back with its other fields as read. None when it could not be written.
std::optional<QString> EmitirNumeroRecibo(int ano);

// A member has a balance when TotalDebitos - TotalCreditos, taken to four
// decimal places, is not zero.
bool TemSaldo(const ContaCorrente& conta);

enum class Filtro { Todos, Validos, Pendentes };

// The member's movements from PrimReg (0 reads as the start of the ledger) to
// UltReg, in ascending order, read in large blocks.
std::vector<MovimentoConta> MovimentosDoSocio(double codInt, Filtro filtro = Filtro::Todos);

}  // namespace ContasCorrentes
