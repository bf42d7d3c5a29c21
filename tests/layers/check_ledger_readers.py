#!/usr/bin/env python3
"""Every reader of the ledger takes its one judgement: the balance source's
(core/records/Saldos), either through a member's balance (Saldos, SaldoCorrido)
or, for a reader that scans the ledger for fields of its own (a list of
documents, a history, a statistic, a report of payments), through JuizoDiario,
which judges each movement as the source does and collects what the reader
left out, to be named. A file that scans the ledger ("sochis.db_", through
MovimentoConta or an alias of it) and takes neither would drop what it cannot
judge without a word.

The source itself, the writers of the ledger and of the account totals, and
the few readers named below with what they read, are let through. Comments
and string literals are not code and are not read."""
import re

import source_tree

SOURCE = {"core/records/Saldos.cpp", "core/records/JuizoDiario.cpp"}
# The writers: the postings, the rebuild of the totals, the ledger check that
# compares them, a movement's correction, the demo folder's generator.
WRITERS = {
    "accounts/model/PaymentPosting.cpp",
    "accounts/model/TotaisRefeitos.cpp",
    "accounts/model/CorreccaoMovimento.cpp",
    "accounts/model/LedgerCheck.cpp",
    "tools/demodata/LedgerPlan.cpp",
    "tools/demodata/ImportFiles.cpp",
}
# Readers that scan the ledger for what the judgement does not decide, and why.
NAMED = {
    "accounts/model/ContasCorrentes.cpp": "one member's movements, which his statement judges (SaldoCorrido)",
    "bank/model/LancamentoRetorno.cpp": "the debits a bank return names, before a posting the source allows",
    "accounts/model/Recebimentos.cpp": "a member's open documents to pay, offered while the source knows his balance",
    "collection/model/PedidosLote.cpp": "a member's open documents for his letter, sent while the source knows his "
                                        "balance",
    "collection/model/DocumentosPorLiquidar.cpp": "a member's open documents, beside the figures the source gives for "
                                                  "them (Saldos::DosDocumentos), none while it cannot know his balance",
    "layouts/model/SeleccaoImpressao.cpp": "each member's last payment date, beside the balances of the source's own "
                                           "pass (Saldos::DoDiario)",
    "core/records/Contadores.cpp": "the numbers the last records hold and name, past which the postings number "
                                   "(no amount is read)",
}
SKIPPED_TOP = {"tests", "bench", "build", ".git"}
ALIAS = re.compile(r"\busing\s+(\w+)\s*=\s*MovimentoConta\s*;")
SCAN = re.compile(r"\.\s*scan\w*\s*[(<]")
JUDGEMENT = re.compile(r"\b(JuizoDiario|SaldoCorrido)\b")


def check(top):
    found = []
    for rel, lines in source_tree.sources(top, SKIPPED_TOP):
        if rel in SOURCE or rel in WRITERS or rel in NAMED:
            continue
        text = "\n".join(lines)
        names = ["MovimentoConta"] + ALIAS.findall(text)
        ledger = re.compile(r"\b(" + "|".join(names) + r")\s*::\s*(fileName|length)\b")
        opened = next((n for n, line in enumerate(lines, 1) if ledger.search(line)), None)
        if opened is None or not SCAN.search(text) or JUDGEMENT.search(text):
            continue
        found.append(f"{rel}:{opened}: scans the ledger without its one judgement: judge each movement with "
                     "JuizoDiario (core/records/JuizoDiario.h) and name what is left out")
    return sorted(found)


if __name__ == "__main__":
    source_tree.main(check)
