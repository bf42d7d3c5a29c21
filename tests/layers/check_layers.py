#!/usr/bin/env python3
"""Checks that the platform and model layers stay below the windows.

A file of those layers (the sources CMake gives ledora_platform and ledora_model,
and every file under platform/ outside platform/widgets/ or under a model/ folder)
may not include:
  - a widget header, in any spelling: <QtWidgets/QLabel>, <QLabel>, <qlabel.h>,
    "QtWidgets" (the names are those of Qt's installed widget header folders);
  - a header of windows/, platform/widgets/ or OCX/.
A core/ service of those layers may not include a subsystem folder (members/, ...).

Usage: check_layers.py TOP LAYER_LIST SUBSYSTEMS WIDGET_HEADER_DIRS
  LAYER_LIST          file of the layers' sources, one path a line
  SUBSYSTEMS          the subsystem folder names, separated by ';'
  WIDGET_HEADER_DIRS  Qt's widget header folders, separated by ';'
"""
import os
import re
import sys

# Includes that stay, each with why: (including file, included file) -> reason.
ALLOWED = {}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_files(top, listed):
    files = set()
    for path in listed:
        rel = os.path.relpath(path, top)
        if not rel.startswith("..") and rel.endswith((".h", ".cpp")):
            files.add(rel)
    for folder, dirs, names in os.walk(top):
        rel = os.path.relpath(folder, top)
        if rel == ".":
            dirs[:] = [d for d in dirs if not d.startswith((".", "build")) and d != "tests"]
            continue
        parts = rel.split(os.sep)
        if (parts[0] == "platform" and parts[1:2] != ["widgets"]) or "model" in parts:
            files.update(os.path.join(rel, n) for n in names if n.endswith((".h", ".cpp")))
    return sorted(files)


def resolve(top, including, quote, name):
    """The include as a path from the top of the tree (a quoted name may be relative)."""
    if quote == '"':
        beside = os.path.normpath(os.path.join(os.path.dirname(including), name))
        if os.path.exists(os.path.join(top, beside)):
            return beside
    return os.path.normpath(name)


def main():
    top, listing, subsystems, header_dirs = sys.argv[1:5]
    top = os.path.realpath(top)
    with open(listing, encoding="utf-8") as f:
        listed = [os.path.realpath(line.strip()) for line in f if line.strip()]
    subsystems = set(s for s in subsystems.split(";") if s)
    widget_modules = set()
    widget_headers = set()
    for d in header_dirs.split(";"):
        if d and os.path.isdir(d):
            widget_modules.add(os.path.basename(d.rstrip("/")).lower())
            widget_headers.update(n.lower() for n in os.listdir(d))
    if not widget_headers:
        print("check_layers: no widget header folder found in", header_dirs)
        return 2

    violations = []
    used = set()
    for rel in layer_files(top, listed):
        with open(os.path.join(top, rel), encoding="utf-8") as f:
            lines = f.readlines()
        for number, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = resolve(top, rel, m.group(1), m.group(2))
            parts = target.split("/")
            why = None
            if parts[0].lower() in widget_modules or (len(parts) == 1 and parts[0].lower() in widget_headers):
                why = "a widget header"
            elif parts[0] == "OCX" or "windows" in parts[:-1] or parts[:2] == ["platform", "widgets"]:
                why = "a header of the windows layer"
            elif rel.startswith("core/") and parts[0] in subsystems:
                why = "a subsystem folder from a core service"
            if why is None:
                continue
            if (rel, target) in ALLOWED:
                used.add((rel, target))
                continue
            violations.append(f"{rel}:{number}: includes {m.group(2)}: {why}")

    for rel, target in sorted(set(ALLOWED) - used):
        violations.append(f"{rel}: no longer includes {target}; take it out of the allowed includes")
    for v in violations:
        print(v)
    return 1 if violations else 0


if __name__ == "__main__":
    sys.exit(main())
