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

A caught error is worded by ErrosNomes::Texto, and a record file's failure by
RecordFile::failure, which keep the file's name and reason; the error number's
text (NomeErro of an error's number and description) drops them.

Comments and string literals are not code and are not read."""
import os
import re
import sys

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
    (re.compile(r"\bNomeErro\s*\(.*[\w)](\.|->)(description|errorDescription\s*\(\))"),
     "words a caught failure by its number alone, dropping the file's name: use ErrosNomes::Texto "
     "or RecordFile::failure"),
]
# A buffer in memory is no file.
IN_MEMORY = re.compile(r"\bQBuffer\b|\bbuffer\b")


def code_of(text):
    """The text without its comments and string literals, lines kept in place."""
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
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
                for pattern, why in RULES:
                    if pattern.search(line) and not (pattern is RULES[1][0] and IN_MEMORY.search(line)):
                        found.append(f"{rel}:{number}: {why}")
    return sorted(found)


if __name__ == "__main__":
    violations = check(sys.argv[1])
    for v in violations:
        print(v)
    sys.exit(1 if violations else 0)
