#!/usr/bin/env python3
"""A balance is stated from one source: core/records/Saldos. Only it and the
postings that write the account totals read "TotalDebitos"/"TotalCreditos";
any other reader would state a balance its own way, and miss the rule of the
balances that cannot be known. Comments are not code and are not read."""
import os
import re
import sys

# The source of balances, the record's own definition, and the writers of the
# totals (the postings, the rebuild, the ledger check that compares them, the
# demo folder's generator).
ALLOWED = {
    "core/records/Saldos.cpp",
    "core/records/LedgerRecords.h",
    "accounts/model/PaymentPosting.cpp",
    "accounts/model/PaymentPosting.h",
    "accounts/model/TotaisRefeitos.cpp",
    "accounts/model/TotaisRefeitos.h",
    "accounts/model/CorreccaoMovimento.cpp",
    "accounts/model/LedgerCheck.cpp",
    "tools/demodata/LedgerPlan.cpp",
}
# Tests and benchmarks build and damage folders on purpose.
SKIPPED_TOP = {"tests", "bench", "build", ".git"}
FIELDS = re.compile(r"\bTotal(Debitos|Creditos)\b")


def code_of(text):
    """The text without its comments and string literals."""
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    text = re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)
    return re.sub(r"//[^\n]*", " ", text)


def check(top):
    found = []
    for folder, dirs, files in os.walk(top):
        rel_folder = os.path.relpath(folder, top)
        if rel_folder == ".":
            dirs[:] = [d for d in dirs if d not in SKIPPED_TOP and not d.startswith("build")]
        for name in files:
            if not name.endswith((".cpp", ".h")):
                continue
            rel = os.path.normpath(os.path.join(rel_folder, name)).replace(os.sep, "/")
            if rel in ALLOWED:
                continue
            with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                code = code_of(f.read())
            for number, line in enumerate(code.split("\n"), 1):
                if FIELDS.search(line):
                    found.append(f"{rel}:{number}: reads the account totals: take the balance from "
                                 "core/records/Saldos")
    return sorted(found)


if __name__ == "__main__":
    violations = check(sys.argv[1])
    for v in violations:
        print(v)
    sys.exit(1 if violations else 0)
