#!/usr/bin/env python3
"""Checks that the folders include each other one way only.

The layers, from the bottom: platform/, OCX/ (the custom controls), core/ (what
every subsystem shares), the subsystem folders (members/, accounts/, ...), and on
top app/, tools/, bench/ and tests/, which may include anything.
  - platform/ includes only platform/; OCX/ only platform/ and OCX/; core/ only
    platform/, OCX/ and core/;
  - a subsystem folder includes the layers below it and other subsystem folders,
    but no two subsystem folders include each other through any chain;
  - nothing below the top includes app/, tools/, bench/ or tests/.
Within those, the layers without widgets stay below the windows: a file of
theirs (the sources CMake gives ledora_platform and ledora_model, every file
under platform/ outside platform/widgets/, every file under a model/ folder) may
not include
  - a widget header, in any spelling: <QtWidgets/QLabel>, <QLabel>, <qlabel.h>,
    "QtWidgets" (the names are those of Qt's installed widget header folders);
  - a header of windows/, platform/widgets/ or OCX/.

Every offending include is printed, then the include graph between the folders
as "from -> to (includes)" lines, so the way round a cycle can be read.

Usage: check_layers.py TOP LAYER_LIST SUBSYSTEMS WIDGET_HEADER_DIRS
  LAYER_LIST          file of the widget-free layers' sources, one path a line
  SUBSYSTEMS          the subsystem folder names, separated by ';'
  WIDGET_HEADER_DIRS  Qt's widget header folders, separated by ';'
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCES = (".h", ".cpp", ".inc")
BELOW = {"platform": {"platform"}, "OCX": {"platform", "OCX"}, "core": {"platform", "OCX", "core"}}
TOP = ("app", "tools", "bench", "tests")


def resolve(top, including, quote, name):
    """The include as a path from the top of the tree (a quoted name may be relative)."""
    if quote == '"':
        beside = os.path.normpath(os.path.join(os.path.dirname(including), name))
        if os.path.exists(os.path.join(top, beside)):
            return beside
    return os.path.normpath(name)


def sources(top, folders):
    for folder in folders:
        for here, dirs, names in os.walk(os.path.join(top, folder)):
            dirs.sort()
            for n in sorted(names):
                if n.endswith(SOURCES):
                    yield os.path.relpath(os.path.join(here, n), top)


def widget_free(rel, listed):
    parts = rel.split(os.sep)
    return rel in listed or (parts[0] == "platform" and parts[1:2] != ["widgets"]) or "model" in parts[:-1]


def includes(top, rel):
    with open(os.path.join(top, rel), encoding="utf-8", errors="surrogateescape") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(2), resolve(top, rel, m.group(1), m.group(2))


def reaches(graph, start, goal):
    """A path of folders from start to goal through the graph, or None."""
    seen, paths = {start}, [[start]]
    while paths:
        path = paths.pop(0)
        for nxt in sorted(graph.get(path[-1], ())):
            if nxt == goal:
                return path + [nxt]
            if nxt not in seen:
                seen.add(nxt)
                paths.append(path + [nxt])
    return None


def check(top, listed, subsystems, widget_modules, widget_headers):
    """The violations, and the include graph between folders as {(from, to): [where, ...]}."""
    folders = list(BELOW) + sorted(subsystems)
    known = set(folders) | set(TOP)
    violations, graph = [], {}
    for rel in sources(top, folders):
        here = rel.split(os.sep)[0]
        free = widget_free(rel, listed)
        for number, written, target in includes(top, rel):
            parts = target.split("/")
            where = f"{rel}:{number}: includes {written}"
            there = parts[0] if len(parts) > 1 and parts[0] in known else None
            if there and there != here:
                graph.setdefault((here, there), []).append(where)
            if there in TOP:
                violations.append(f"{where}: {there}/ sits on top and nothing below includes it")
            elif there and here in BELOW and there not in BELOW[here]:
                violations.append(f"{where}: {here}/ includes only {', '.join(sorted(BELOW[here]))}")
            if not free:
                continue
            if parts[0].lower() in widget_modules or (len(parts) == 1 and parts[0].lower() in widget_headers):
                violations.append(f"{where}: a widget header in a layer without widgets")
            elif parts[0] == "OCX" or "windows" in parts[:-1] or parts[:2] == ["platform", "widgets"]:
                violations.append(f"{where}: a header of the windows layer in a layer without widgets")

    between = {}
    for (a, b) in graph:
        if a in subsystems and b in subsystems:
            between.setdefault(a, set()).add(b)
    for (a, b), wheres in sorted(graph.items()):
        if a in subsystems and b in subsystems:
            back = reaches(between, b, a)
            if back:
                violations.append(f"{wheres[0]}: {a}/ includes {b}/, which includes it back ({' -> '.join(back)})")
    return violations, graph


def main():
    top, listing, subsystems, header_dirs = sys.argv[1:5]
    top = os.path.realpath(top)
    with open(listing, encoding="utf-8") as f:
        listed = set(os.path.relpath(os.path.realpath(line.strip()), top) for line in f if line.strip())
    subsystems = set(s for s in subsystems.split(";") if s)
    widget_modules, widget_headers = set(), set()
    for d in header_dirs.split(";"):
        if d and os.path.isdir(d):
            widget_modules.add(os.path.basename(d.rstrip("/")).lower())
            widget_headers.update(n.lower() for n in os.listdir(d))
    if not widget_headers:
        print("check_layers: no widget header folder found in", header_dirs)
        return 2

    violations, graph = check(top, listed, subsystems, widget_modules, widget_headers)
    for v in violations:
        print(v)
    if violations:
        print("\nThe include graph between the folders:")
        for (a, b), wheres in sorted(graph.items()):
            print(f"  {a} -> {b} ({len(wheres)})")
    return 1 if violations else 0


if __name__ == "__main__":
    sys.exit(main())
