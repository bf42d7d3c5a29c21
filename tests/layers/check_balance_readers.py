#!/usr/bin/env python3
"""A balance is stated from one source: core/records/Saldos. Only it and the
postings that write the account totals may read a balance in either of the two
ways it can be had outside the source:

- the account totals: "TotalDebitos"/"TotalCreditos", or an accessor of them
  ("saldoCentimos");
- a ledger sum: a file that reads the amounts of movements (their "Debito" or
  "Credito", their open amount "valorEmAberto") and adds them up ("+=", "-=",
  std::accumulate).

Any other reader would state a balance its own way, and miss the rule of the
balances that cannot be known. A file that sums ledger amounts into something
that is no balance (the documents of a listing, the payments of a report, the
figures of a statistic by description) is named below with what it sums, so
that a new sum is looked at before it is let through. No such exemption holds
for a sum that decides money: one kept as a balance or a debt (a running
"saldo" on screen, an amount "devido" or to debit), or one in a file that
selects members by balance or makes the rows of a direct debit. Comments and
string literals are not code and are not read."""
import re

import source_tree

SOURCE = "core/records/Saldos.cpp"
# The record's own definition and the writers of the totals (the postings, the
# rebuild, the ledger check that compares them, the demo folder's generator),
# which may do both.
WRITERS = {
    "core/records/LedgerRecords.h",
    "accounts/model/PaymentPosting.cpp",
    "accounts/model/PaymentPosting.h",
    "accounts/model/TotaisRefeitos.cpp",
    "accounts/model/TotaisRefeitos.h",
    "accounts/model/CorreccaoMovimento.cpp",
    "accounts/model/LedgerCheck.cpp",
    "tools/demodata/LedgerPlan.cpp",
}
# Sums of ledger amounts that are no member's balance, and what they sum.
NOT_BALANCES = {
    "accounts/model/DocumentosRecebidos.cpp": "the payments of a report and the documents they settled",
    "bank/model/LancamentoRetorno.cpp": "the debits a bank return file pays",
    "collection/model/PedidosLote.cpp": "one member's open documents, as his letter lists them",
    "collection/model/PendentesTodos.cpp": "the open documents of a listing",
    "statistics/model/Cobranca.cpp": "the movements of a statistic, by description",
    "statistics/model/MovimentosAnos.cpp": "the movements of a statistic, by year",
    "statistics/model/MovimentosMes.cpp": "the movements of a statistic, by month",
    "statistics/model/PorDescricao.cpp": "the movements of a statistic, by description",
}
# Tests and benchmarks build and damage folders on purpose.
SKIPPED_TOP = {"tests", "bench", "build", ".git"}
TOTALS = re.compile(r"\b(Total(Debitos|Creditos)|saldoCentimos)\b")
# A movement's amount: a field named for a debit or a credit ("Debito",
# "centimosCredito"), the record's field itself, or the open amount.
AMOUNTS = re.compile(r"\b(MovimentoConta|LinhaLiquidacao)::\w*(Debito|Credito)\b|(\.|->)\s*\w*(Debito|Credito)\b"
                     r"|\bvalorEmAberto\s*\(")
# Adding up: "+=", "-=", "x = x + ...", std::accumulate, a call that sums ("somar").
SUMS = re.compile(r"[^=!<>+\-*/%&|^]\s*[+-]=(?!=)|\baccumulate\s*\(|\bsomar\w*\s*\("
                  r"|(\b[\w.\[\]>-]+)\s*=\s*\1\s*[+-]")
# How far apart, in lines, an amount read and a sum make one ledger sum.
NEAR = 12
# A sum kept as a balance or a debt: its target is named so.
MONEY_TARGET = re.compile(r"(?i)\b\w*(saldo|devido|divida|debitar)\w*\s*(\[[^\]]*\])?\s*[+-]=|"
                          r"\b(\w*(saldo|devido|divida|debitar)\w*)\s*=\s*\3\s*[+-]")
# A file that selects members by balance or makes the rows of a direct debit.
DECIDES_MONEY = re.compile(r"\b(SaldoMinimo|SaldoMaximo|LinhaDebito)\b")


def ledger_sum(lines, only=lambda line: True):
    """The line of the first sum near a read of an amount, and that read's; None when there is none.
    `only` narrows the sums looked at."""
    reads = [n for n, line in enumerate(lines, 1) if AMOUNTS.search(line)]
    for n, line in enumerate(lines, 1):
        if SUMS.search(line) and only(line):
            near = [r for r in reads if abs(r - n) <= NEAR]
            if near:
                return n, near[0]
    return None


def check(top):
    found = []
    for rel, lines in source_tree.sources(top, SKIPPED_TOP):
        if rel == SOURCE or rel in WRITERS:
            continue
        for number, line in enumerate(lines, 1):
            if TOTALS.search(line):
                found.append(f"{rel}:{number}: reads the account totals: take the balance from "
                             "core/records/Saldos")
        if rel in NOT_BALANCES:
            decides = any(DECIDES_MONEY.search(line) for line in lines)
            if where := ledger_sum(lines, lambda line: decides or MONEY_TARGET.search(line)):
                found.append(f"{rel}:{where[0]}: sums the amounts of movements (read at line {where[1]}) into money "
                             "it decides (a balance, a selection by balance, an amount to debit), which no exemption "
                             "covers: take the balance from core/records/Saldos")
            continue
        if where := ledger_sum(lines):
            found.append(f"{rel}:{where[0]}: sums the amounts of movements (read at line {where[1]}): take "
                         "the balance from core/records/Saldos")
    return sorted(found)


if __name__ == "__main__":
    source_tree.main(check)
