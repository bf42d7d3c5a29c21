#pragma once
// Checks the rules that every writer of the current accounts keeps between the
// ledger, the settlement lines, the account totals and the receipts. Meant for
// tests and diagnostics: it reads every account file of the data folder.
#include <QStringList>

namespace LedgerCheck {

// The violations found in the data folder `folder` (the current folder when
// empty), one readable line each; empty when every rule holds.
QStringList violations(const QString& folder = {});

// The documents marked settled by hand (the pending-documents window's F12):
// Pago 1 with no payment behind them (RegPagamento 0, or a payment of the
// member that was annulled). The account totals still hold them, so such a
// document is no violation; one readable line each.
QStringList markedByHand(const QString& folder = {});

}  // namespace LedgerCheck
