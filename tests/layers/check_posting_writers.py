#!/usr/bin/env python3
"""Every writer of the files that hold the members' money plans through one
place: PaymentPosting::ContasGravaveis, which asks the balance source about
every member the writer touches and refuses any file it writes that ends
inside a record, before the first write. The files: the ledger and its
counter, the account totals, the settlement lines and their counter, the
receipts (lines, headers, payment document numbers), the receipt numbering
and the members' bank records.

A file writes one of them when its code plans a journal write of it
(".add(MovimentoConta::fileName, ..."), opens it writable and writes it
("RecordFile f(ContaCorrente::fileName ...)" then "f.write(..."), or calls
the bank record's writer (FichasBancarias::Gravar). Such a file must call
ContasGravaveis. Comments and string literals are not code and are not read."""
import re

import source_tree

GUARDED = (r"(?:(?:MovimentoConta|ContaCorrente|LinhaLiquidacao|NumeracaoRecibos|CabecalhoRecibo|LinhaRecibo"
           r"|DocPagamentoRecibo|FichaBancaria)::fileName|ContadorRegistos::ficheiro(?:Movimentos|Linhas))")
JOURNAL = re.compile(r"\.add\s*\(\s*" + GUARDED)
OPENED = re.compile(r"(?<!const )\bRecordFile\s+(\w+)\s*[({]\s*" + GUARDED)
BANK_WRITER = re.compile(r"\bFichasBancarias::Gravar\s*\(")
PLANS = re.compile(r"\bContasGravaveis\s*\(")
# The record's own writer, reached only through the callers checked here, and
# the demo generator, which makes a new folder.
WRITERS_OF_THEIR_OWN = {
    "core/records/FichaBancaria.cpp": "the bank record's writer, FichasBancarias::Gravar",
}
SKIPPED_TOP = {"tests", "bench", "tools", "build", ".git"}


def writes(lines):
    """The line of the first write of a guarded file; None when there is none."""
    text = "\n".join(lines)
    for n, line in enumerate(lines, 1):
        if JOURNAL.search(line) or BANK_WRITER.search(line):
            return n
    for m in OPENED.finditer(text):
        write = re.compile(r"\b" + re.escape(m.group(1)) + r"\s*\.\s*write\w*\s*(<[^>]*>)?\s*\(")
        if w := write.search(text, m.end()):
            return text.count("\n", 0, w.start()) + 1
    return None


def check(top):
    found = []
    for rel, lines in source_tree.sources(top, SKIPPED_TOP):
        if rel in WRITERS_OF_THEIR_OWN:
            continue
        where = writes(lines)
        if where and not any(PLANS.search(line) for line in lines):
            found.append(f"{rel}:{where}: writes the ledger, the totals, the receipts, their numbering or the bank "
                         "records without planning through PaymentPosting::ContasGravaveis")
    return sorted(found)


if __name__ == "__main__":
    source_tree.main(check)
