#!/usr/bin/env python3
"""A file that is there is never taken for a missing one, nor read as empty.

One answer says whether a name is there (platform/fs/FileAccess, through
GerirFicheiros::FicheiroExiste/Existencia for the data folder): only "no such
entry" is missing; no permission, a folder in the file's place or an
input/output error is a file that is there and cannot be used. A check of its
own (QFile::exists, QFileInfo::exists, a .exists()) would answer "missing" for
those, and its caller would create, recreate or start blank over the file.

One read gives a whole file (FileAccess::read, record files through
RecordFile): a file opened for reading elsewhere tends to become an empty
content when the open fails.

A caught error or a returned failure is worded by ErrosNomes::Texto, and a
record file's failure by RecordFile::failure, which keep the file's name and
reason; the error number's text (NomeErro of an error's number and its
description or text) drops them.

A whole file is replaced only through WholeFileWriter (saveWholeFile), which
refuses a file this account may not write before it writes anything: a new
file renamed over the old one needs only the folder to be writable, so a save
of its own (QSaveFile, a rename) would take over another account's file.
Unpacking an archive and replacing the program's own files rename too, each
keeping what it replaced.

Comments and string literals are not code and are not read."""
import re

import source_tree

ALLOWED = {"platform/fs/FileAccess.cpp", "core/text/ErrosNomes.cpp"}
# Tests and benchmarks build and damage folders on purpose; the developer tools
# are not the program.
SKIPPED_TOP = {"tests", "bench", "tools", "build", ".git"}

RULES = [
    (re.compile(r"\bQ(File|FileInfo|Dir)::exists\s*\(|\.exists\s*\("),
     "asks whether a file is there outside FileAccess: use GerirFicheiros::FicheiroExiste/Existencia "
     "or FileAccess::of/entry"),
    (re.compile(r"\b(QIODevice|QIODeviceBase|QFile)::ReadOnly\b"),
     "opens a file for reading outside FileAccess: read it with FileAccess::read"),
    (re.compile(r"\bNomeErro\s*\(.*[\w)](\.|->)(description|errorDescription\s*\(\)|text\b)"),
     "words a caught failure by its number alone, dropping the file's name: use ErrosNomes::Texto "
     "or RecordFile::failure"),
]
# Replacing a file by renaming another over it.
RENAME = re.compile(r"\bQSaveFile\b|\bQFile::rename\s*\(|(?<![\w:])::rename\s*\(|\brenameOver\s*\(|\.rename\s*\(")
RENAME_ALLOWED = {"platform/fs/SaveWholeFile.cpp", "platform/fs/SaveWholeFile.h", "platform/zip/ComponenteZip.cpp",
                  "updater/model/FileReplacement.cpp"}
RENAME_WHY = ("replaces a file outside WholeFileWriter, which refuses a file this account may not write: "
              "save it with saveWholeFile or WholeFileWriter")
# A buffer in memory is no file.
IN_MEMORY = re.compile(r"\bQBuffer\b|\bbuffer\b")


def check(top):
    found = []
    for rel, lines in source_tree.sources(top, SKIPPED_TOP):
        if rel not in RENAME_ALLOWED:
            found += [f"{rel}:{n}: {RENAME_WHY}" for n, line in enumerate(lines, 1) if RENAME.search(line)]
        if rel in ALLOWED:
            continue
        for number, line in enumerate(lines, 1):
            for pattern, why in RULES:
                if pattern.search(line) and not (pattern is RULES[1][0] and IN_MEMORY.search(line)):
                    found.append(f"{rel}:{number}: {why}")
    return sorted(found)


if __name__ == "__main__":
    source_tree.main(check)
