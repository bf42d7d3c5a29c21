#!/usr/bin/env python3
"""Where a member's movements lie in the ledger has one answer:
ContaCorrente::movimentos() (core/records/LedgerRecords.h), which reads a
totals record's PrimReg and UltReg as every reader must (a PrimReg of 0 reads
from the ledger's first record, as older folders hold it), beside the two
writers of PrimReg (a member's first movement ever sets it; a rebuild keeps one
that reads all his movements). Any other code that reads or writes a record's
PrimReg walks the ledger or changes the field by a rule of its own, and an
older folder's member is missed or broken by it.

Naming the field in a list of fields to read or copy (`&ContaCorrente::PrimReg`)
uses no value and passes. A file that uses the stored figure for something
other than finding the movements is named below with what it does with it.
Comments and string literals are not code and are not read."""
import re

import source_tree

PLACE = "core/records/LedgerRecords.h"
# Uses of the stored figure that find no movement, and what they are.
OTHER_USES = {
    "core/records/Saldos.cpp": "the balance source judges the chain through the one place and names the figures "
                               "the record holds in its reason",
}
# Tests and benchmarks build and damage folders on purpose.
SKIPPED_TOP = {"tests", "bench", "build", ".git"}
# The field by itself: not a field named after another name ("SocioPrimReg"),
# nor the field named by its record for a list of fields ("ContaCorrente::PrimReg").
USE = re.compile(r"(?<!::)(?<!:: )\bPrimReg\b")


def check(top):
    found = []
    for rel, lines in source_tree.sources(top, SKIPPED_TOP):
        if rel == PLACE or rel in OTHER_USES:
            continue
        for number, line in enumerate(lines, 1):
            if USE.search(line):
                found.append(f"{rel}:{number}: uses PrimReg: ask ContaCorrente::movimentos() where the member's "
                             "movements are, and write them through its writers (core/records/LedgerRecords.h)")
    return sorted(found)


if __name__ == "__main__":
    source_tree.main(check)
