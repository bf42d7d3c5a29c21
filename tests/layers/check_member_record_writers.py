#!/usr/bin/env python3
"""A member's record of the files that hold his texts ("socsave2.dbf",
"socsub.dbf", "socobs.db_") is written only through RegistosSocio::GravarRegisto,
which refuses to write over a record cut at the file's end or whose texts hold
zeros: a whole record written there would pass the damage off as sound.

A file goes around it when its code opens one of those files by its name and
also writes records (".write(", ".writeBytes(", ".writeRecords(",
".writeTagged("). The judgement's own file writes them; the two files that
make a missing file whole (of records never written) write no member's
record, and the member file's own writes only its counter. Comments and
string literals are not code and are not read."""
import re

import source_tree

NAME = re.compile(r"\b(?:FichaSocio2|SubFichaSocio|ObservacoesSocio)::fileName\b")
WRITE = re.compile(r"\.\s*write(?:Bytes|Records|Tagged)?\s*\(")
WRITERS = {
    "core/records/RegistoSocio.cpp": "the one writer of a member's record, RegistosSocio::GravarRegisto",
    "members/model/VisualizarFicha.cpp": "makes a missing \"socsave2.dbf\" whole, of records never written",
    "core/records/ObservacoesSocio.cpp": "makes a missing \"socobs.db_\" whole, of records never written",
    "core/records/FichaSocio.cpp": "writes only the member counter; names \"socsave2.dbf\" to judge its records",
}
SKIPPED_TOP = {"tests", "bench", "tools", "build", ".git"}


def check(top):
    found = []
    for rel, lines in source_tree.sources(top, SKIPPED_TOP):
        if rel in WRITERS or not any(NAME.search(line) for line in lines):
            continue
        for n, line in enumerate(lines, 1):
            if WRITE.search(line):
                found.append(f"{rel}:{n}: writes a member's record of \"socsave2.dbf\", \"socsub.dbf\" or "
                             "\"socobs.db_\" around RegistosSocio::GravarRegisto")
                break
    return sorted(found)


if __name__ == "__main__":
    source_tree.main(check)
