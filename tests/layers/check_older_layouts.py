#!/usr/bin/env python3
"""The family file ("socfam.dbf") and the bank records ("socbnk.dbf") may still
be in an older, shorter layout until they are converted. Every reader and
writer opens them through the file's one opener, which judges the layout first
and reads the older one as it is, or refuses to write it:
AgregadosFamiliares::FicheiroFamilias and FichasBancarias::FicheiroBancario.

A file goes around the opener when its code names a layout's record length
("AgregadoFamiliar::length", "FichaBancariaAntiga::length", ...), or opens one
of the two files by its name ("RecordFile f(FichaBancaria::fileName ...",
"RecordSnapshot::take(AgregadoFamiliar::fileName ...", a whole-file read of
it). The openers' own files define and use the lengths. Comments and string
literals are not code and are not read."""
import re

import source_tree

LENGTH = re.compile(r"\b(?:AgregadoFamiliar|AgregadoFamiliarAntigo|FichaBancaria|FichaBancariaAntiga)::length\b")
NAME = r"(?:AgregadoFamiliar|FichaBancaria)::fileName\b"
OPENED = re.compile(r"(?:\bRecordFile\b[\w\s:<>]{0,40}|\bRecordSnapshot::take\s*|\bLerFicheiro\s*"
                    r"|\bKeptRecordFiles::with\s*|\bFileAccess::read\s*)[({]\s*" + NAME)
OPENERS = {
    "members/model/AgregadoFamiliar.h": "the family file's opener, AgregadosFamiliares::FicheiroFamilias",
    "members/model/AgregadoFamiliar.cpp": "the family file's opener, AgregadosFamiliares::FicheiroFamilias",
    "core/records/FichaBancaria.h": "the bank records' opener, FichasBancarias::FicheiroBancario",
    "core/records/FichaBancaria.cpp": "the bank records' opener, FichasBancarias::FicheiroBancario",
}
# The demo generator makes a new folder in the current layout; tests and
# benchmarks build their own folders.
SKIPPED_TOP = {"tests", "bench", "tools", "build", ".git"}


def around(lines):
    """The line of the first reach around the openers; None when there is none."""
    for n, line in enumerate(lines, 1):
        if LENGTH.search(line):
            return n
    text = "\n".join(lines)
    if m := OPENED.search(text):
        return text.count("\n", 0, m.start()) + 1
    return None


def check(top):
    found = []
    for rel, lines in source_tree.sources(top, SKIPPED_TOP):
        if rel in OPENERS:
            continue
        if where := around(lines):
            found.append(f"{rel}:{where}: reads or writes the family file or the bank records in a layout of its own, "
                         "not through its opener (AgregadosFamiliares::FicheiroFamilias, "
                         "FichasBancarias::FicheiroBancario)")
    return sorted(found)


if __name__ == "__main__":
    source_tree.main(check)
