#pragma once
// A member's account totals (socccr.db_) rebuilt from his movements: the sound
// amounts of his valid movements in the ledger (sochis.db_), as they will
// stand once the writes planned in a journal land, in whole cents.
//
// Every writer that changes a member's totals uses this where it cannot add
// its change to them: totals that are damaged (not finite, out of range) hold
// nothing to start from, and what a damaged movement counted in them when it
// was sound cannot be known. The movements are what the totals stand for, so
// afterwards the ledger check finds nothing. A damaged movement is skipped,
// counted and logged, as every sum does.
#include "platform/Failure.h"

#include <QString>

class PostingJournal;
struct ContaCorrente;

namespace TotaisRefeitos {

// Told after a posting that found the member's totals damaged.
inline const QString Aviso = QStringLiteral(
    "Os totais da conta do sócio estavam danificados.\nOs totais da conta foram refeitos a partir dos movimentos "
    "válidos do sócio, incluindo este recebimento.");

// Told after a batch (the bank return) that rebuilt the totals of the
// members listed after it, one a line.
inline const QString AvisoLote = QStringLiteral(
    "Os totais da conta destes sócios estavam danificados e foram refeitos a partir dos seus movimentos válidos:\n");

// Rebuilds member `codInt`'s totals record as the ledger will stand once the
// writes planned in `diario` (and its base) land: TotalDebitos and
// TotalCreditos the sums of his valid movements, UltReg his last movement and
// PrimReg his first, unless it already reads every one of them (an older
// folder's 0 stays: ContaCorrente::refazerMovimentos); Reservado is left as it
// was. On a read failure the reason, and `conta` unchanged.
// Only for a ledger whole for him (DiarioInteiro): a movement lost may have
// been his.
[[nodiscard]] Failure refazer(const PostingJournal& diario, double codInt, ContaCorrente& conta);

}  // namespace TotaisRefeitos
