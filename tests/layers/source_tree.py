"""What the source-tree checks share: the program's own sources, their code
without comments and string literals, and small trees for the checks' own tests."""
import os
import re
import sys
import tempfile


def code_of(text):
    """The text without its comments and string and character literals, line for line."""
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    text = re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)
    text = re.sub(r"'(?:\\.|[^'\\\n])'", "''", text)
    return re.sub(r"//[^\n]*", " ", text)


def sources(top, skipped_top):
    """Each C++ file under top, as its path from top and its code's lines; the
    folders in skipped_top, and build folders, are left out."""
    for folder, dirs, files in os.walk(top):
        rel_folder = os.path.relpath(folder, top)
        if rel_folder == ".":
            dirs[:] = [d for d in dirs if d not in skipped_top and not d.startswith("build")]
        for name in files:
            if not name.endswith((".cpp", ".h")):
                continue
            rel = os.path.normpath(os.path.join(rel_folder, name)).replace(os.sep, "/")
            with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                yield rel, code_of(f.read()).split("\n")


def checked(check, files):
    """What check finds in a tree of the given files (path: text)."""
    with tempfile.TemporaryDirectory() as top:
        for rel, text in files.items():
            os.makedirs(os.path.join(top, os.path.dirname(rel)), exist_ok=True)
            with open(os.path.join(top, rel), "w", encoding="utf-8") as f:
                f.write(text)
        return check(top)


def main(check):
    """Runs check over the tree named on the command line: each finding on a line, and a failure when any."""
    found = check(sys.argv[1])
    for v in found:
        print(v)
    sys.exit(1 if found else 0)
