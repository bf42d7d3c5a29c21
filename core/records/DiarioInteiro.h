#pragma once
// Whether the ledger ("sochis.db_") is whole, so that a member's account
// totals may be rebuilt from it. A rebuild sums the member's valid movements:
// where a movement was lost (a slot of zeros at or below the ledger's
// counter, the ledger ending before the last movement numbered or before a
// movement the account totals or the settlement lines name, its last
// movement cut) or a valid movement names no member, the lost movement may
// have been his, and totals rebuilt without it would state a balance the
// source (Saldos) rightly holds unknown. Any such movement may be anyone's,
// so the ledger is whole for every member or for none.
#include <QString>

namespace DiarioInteiro {

// Why the ledger is not whole, naming the movements, in Portuguese; empty
// when it is. One judgement of the ledger by the source, whatever the members.
QString Falta();

}  // namespace DiarioInteiro
