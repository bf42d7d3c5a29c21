#!/usr/bin/env python3
"""Every file and folder the program makes, and every file it writes in place,
goes through one way: platform/fs/FileMaking.

On a data folder a group of accounts shares, a file or folder one account made
its own way (with its primary group and umask) locks the other accounts out of
it: a counter made by the first payment refused every other account's payment,
a help folder or a card package's staging folder refused their files. And a
file opened its own way follows a symbolic link put in a data file's place, and
cuts or makes a file wherever it leads. FileMaking makes what it makes the
folder's group's and never writes or makes through a link; whole files are
saved through WholeFileWriter, which makes its new file there too.

So a folder made with mkdir/mkpath, a file opened to write with QFile or the
system's open, a copy, a temporary file or folder of Qt's, a link, an image or
a printer writing a file by its name, anywhere else, is named. Files written in
memory (a QBuffer) are none. Comments and string literals are not code and are
not read."""
import re

import source_tree

ONE_WAY = {"platform/fs/FileMaking.cpp"}
# Tests and benchmarks build and damage folders on purpose; the developer tools
# are not the program.
SKIPPED_TOP = {"tests", "bench", "tools", "build", ".git"}

RULES = [
    (re.compile(r"\bmkpath\s*\(|\bmkdir\s*\(|\b_wmkdir\s*\(|\bCreateDirectory\w*\s*\("),
     "makes a folder outside FileMaking: use FileMaking::makeFolder"),
    (re.compile(r"\b(QIODevice|QIODeviceBase|QFile|QFileDevice)::(WriteOnly|ReadWrite|Append|NewOnly|Truncate)\b"),
     "opens a file to write it outside FileMaking: use FileMaking::open"),
    (re.compile(r"\b_?O_(CREAT|WRONLY|RDWR|APPEND|TRUNC)\b|\b(CREATE_NEW|CREATE_ALWAYS|OPEN_ALWAYS|GENERIC_WRITE)\b"),
     "opens a file to write it outside FileMaking: use FileMaking::open"),
    (re.compile(r"\bQFile::copy\s*\("),
     "copies a file outside FileMaking: use FileMaking::copy"),
    (re.compile(r"\bQTemporaryFile\b|\bQTemporaryDir\b|\bQSaveFile\b|\bmkstemp\w*\s*\(|\bmkdtemp\s*\(|\btmpfile\s*\("),
     "makes a temporary file or folder outside FileMaking: use FileMaking::TemporaryFolder or "
     "FileMaking::open with Need::New"),
    (re.compile(r"\bQFile::link\s*\(|\bsymlink\s*\(|\bCreateSymbolicLink\w*\s*\("),
     "makes a link outside FileMaking"),
    (re.compile(r"\bfopen\s*\(|\bofstream\b|\bQImageWriter\s*\(\s*[^&)\s]|\bQPdfWriter\b|\bsetOutputFileName\s*\("),
     "writes a file by its name outside FileMaking: encode it in memory and save it with saveWholeFile"),
    (re.compile(r"\bZIP_CREATE\b"),
     "writes an archive outside FileMaking: use ComponenteZip::CompactarZip"),
]
# An image (QImage, QPixmap) saved by its file name, not into a device in memory
# (a painter's save() takes nothing).
IMAGE_SAVE = re.compile(r"(\.|->)\s*save\s*\(\s*[^&)\s]")
IMAGE_SAVE_WHY = "writes an image by its file name outside FileMaking: save it with saveImage"
# A QFile or QFileInfo instance's copy or link.
INSTANCE = re.compile(r"\b(\w+)\s*(\.|->)\s*(copy|link|open)\s*\(")

# What the one way hands to others on purpose, each with its reason:
ALLOWED = {
    # libzip writes the archive under a name of its own; CompactarZip gives it
    # its group (WholeFiles::takeOver) before it takes the archive's name.
    ("platform/zip/ComponenteZip.cpp", "writes an archive outside FileMaking: use ComponenteZip::CompactarZip"),
    # Qt's PDF engine writes the job under the program's temporary name beside
    # the file; FicheiroImpresso saves it whole under the name.
    ("core/windows/VaCrv.cpp",
     "writes a file by its name outside FileMaking: encode it in memory and save it with saveWholeFile"),
    # A shortcut on the user's desktop, on Windows: the shell's own kind of file.
    ("core/startup/Arranque.cpp", "makes a link outside FileMaking"),
}


def declared(lines, name, types):
    """Whether `name` is declared in the file as one of `types` (a variable or a pointer)."""
    pattern = re.compile(r"\b(" + "|".join(types) + r")\s*[*&]?\s*\b" + re.escape(name) + r"\b")
    return any(pattern.search(line) for line in lines)


def check(top):
    found = []
    for rel, lines in source_tree.sources(top, SKIPPED_TOP):
        if rel in ONE_WAY:
            continue
        for number, line in enumerate(lines, 1):
            for pattern, why in RULES:
                if not pattern.search(line) or (rel, why) in ALLOWED:
                    continue
                # A device in memory is no file.
                opened = INSTANCE.search(line)
                if opened and opened.group(3) == "open" and declared(lines, opened.group(1), ["QBuffer"]):
                    continue
                found.append(f"{rel}:{number}: {why}")
            for m in INSTANCE.finditer(line):
                if m.group(3) in ("copy", "link") and declared(lines, m.group(1), ["QFile"]):
                    found.append(f"{rel}:{number}: makes a file outside FileMaking: use FileMaking::copy")
            if IMAGE_SAVE.search(line):
                found.append(f"{rel}:{number}: {IMAGE_SAVE_WHY}")
    return sorted(set(found))


if __name__ == "__main__":
    source_tree.main(check)
