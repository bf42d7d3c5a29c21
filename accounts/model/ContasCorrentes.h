#pragma once
// The rules every reader and writer of the current accounts shares.
#include "core/records/LedgerRecords.h"
#include "platform/Failure.h"

#include <optional>
#include <vector>

namespace ContasCorrentes {

// Takes the next number of a counter file ("sochisreg.db_", "socrecreg.db_"):
// the last number plus 1, written back at once under an OS lock on the counter
// file, so two workstations never get the same number; 1 for a missing or
// empty file. None, with the reason in `motivo`, when the stored number is
// damaged (not finite, not whole, negative, 2^31 or more), is behind the file
// it numbers (the number would already have a record) or could not be
// written; nothing is changed then.
std::optional<double> TomarNumero(const QString& counterFile, Failure* motivo = nullptr);

// The receipt number that follows `numeracao`: the next number with at least
// three digits, the series without its trailing blanks, and the year when
// JuntarAno is -1 ("042/A2026"). None when UltimoNum is damaged.
std::optional<QString> NumeroRecibo(const NumeracaoRecibos& numeracao, int ano);

// The numbering `numeracao` past the receipts of its series already issued,
// `emitido` being the highest number they hold (Contadores::UltimoReciboEmitido):
// a numbering behind them (lost, at zeros, put back older) goes on after
// them, so that no receipt number is given twice. A damaged UltimoNum is
// left as it is.
NumeracaoRecibos DepoisDosEmitidos(NumeracaoRecibos numeracao, qint64 emitido);

// Issues the next receipt number: record 1 of "SocNotaNr.dbf" (created empty
// when missing, so the first number is 001) gets its UltimoNum advanced and is
// written back with its other fields as read, under an OS lock on the file.
// None, with the reason, when the stored number is damaged or could not be
// written; nothing is changed then.
std::optional<QString> EmitirNumeroRecibo(int ano, Failure* motivo = nullptr);

enum class Filtro { Todos, Validos, Pendentes };

// The member's movements where his totals record marks them
// (ContaCorrente::movimentos), in ascending order, read in large blocks.
std::vector<MovimentoConta> MovimentosDoSocio(double codInt, Filtro filtro = Filtro::Todos);

}  // namespace ContasCorrentes
