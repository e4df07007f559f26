#!/usr/bin/env python3
"""Checks that the rooms of src/ use only the rooms below them.

Every room (a folder of src/) stands on a floor; a file that is not a test may
include a header of its own room, of a room on its own floor, or of a lower
floor, but never the dialogs of another room of its own floor (a header whose
name says dlg, dialog or _win). An include of a higher floor fails, unless it
is one of the remaining exceptions listed below; an exception that no longer
occurs fails too, so the list only shrinks. A ring of files that spans two
rooms fails as well: a header and the source of the same name count as one
unit, and units that reach each other through includes must share a room.
docs/ARCHITECTURE.md draws the same floors.

Usage: check_layers.py SRC_FOLDER       check the tree
       check_layers.py --self-test      check the checker on small made-up trees
"""
import os
import re
import sys
import tempfile

# Lowest first. Rooms on one floor may use each other.
FLOORS = [
    ["platform"],
    ["settings"],
    ["ui"],
    ["chart"],
    ["stars", "solarsys", "deepsky", "images", "scope"],
    ["objinfo"],
    ["hardcopy"],
    ["shell"],
]

# Rooms outside the floors: the test support (tests only) and the download
# helper (its own program, sharing no code).
OUTSIDE = {"testsupport", "dssfetch"}

# Upward includes tolerated while they are being removed: (including file,
# included header), both relative to src/. None is left; a new one would have
# to be listed here, and an entry that no longer occurs fails the check.
EXCEPTIONS = []

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
DIALOG = re.compile(r"(dlg|dialog|_win)")


def floor_of():
    return {room: level for level, rooms in enumerate(FLOORS) for room in rooms}


def is_test_file(name):
    stem = os.path.splitext(name)[0]
    return stem.endswith("_test") or "_test_" in stem or stem.startswith("test_")


def source_files(src):
    """Every non-test source and header of the rooms (the rooms outside the
    floors left out) as its path under src/ and the headers it includes."""
    for folder, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")) or is_test_file(name):
                continue
            path = os.path.relpath(os.path.join(folder, name), src).replace(os.sep, "/")
            if path.split("/")[0] in OUTSIDE:
                continue
            with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                yield path, INCLUDE.findall(f.read())


def upward_includes(src):
    """Every (file, header) pair where a non-test file includes a higher floor."""
    floors = floor_of()
    found = []
    unknown = []
    dialogs = []
    for path, headers in source_files(src):
        room = path.split("/")[0]
        if room not in floors:
            unknown.append(path)
            continue
        for header in headers:
            target = header.split("/")[0]
            if target in floors and floors[target] > floors[room]:
                found.append((path, header))
            elif (target in floors and target != room and floors[target] == floors[room]
                  and DIALOG.search(header.split("/")[-1])):
                dialogs.append((path, header))
    return found, unknown, dialogs


def include_graph(src):
    """Units (a path under src/ without its extension) of the non-test files of
    the rooms, each with the set of units whose headers it includes."""
    graph = {}
    for path, headers in source_files(src):
        unit = os.path.splitext(path)[0]
        targets = graph.setdefault(unit, set())
        for header in headers:
            target = os.path.splitext(header)[0]
            if target != unit and os.path.isfile(os.path.join(src, header)):
                targets.add(target)
    return graph


def strongly_connected(graph):
    """The rings of the graph: its strongly connected parts of two or more
    units (Tarjan's method, without recursion)."""
    index, low, stack, on_stack, rings = {}, {}, [], set(), []
    counter = 0
    for root in sorted(graph):
        if root in index:
            continue
        work = [(root, iter(sorted(graph.get(root, ()))))]
        index[root] = low[root] = counter
        counter += 1
        stack.append(root)
        on_stack.add(root)
        while work:
            unit, targets = work[-1]
            advanced = False
            for target in targets:
                if target not in index:
                    index[target] = low[target] = counter
                    counter += 1
                    stack.append(target)
                    on_stack.add(target)
                    work.append((target, iter(sorted(graph.get(target, ())))))
                    advanced = True
                    break
                if target in on_stack:
                    low[unit] = min(low[unit], index[target])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[unit])
            if low[unit] == index[unit]:
                ring = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    ring.append(member)
                    if member == unit:
                        break
                if len(ring) > 1:
                    rings.append(sorted(ring))
    return rings


def rings_across_rooms(src):
    """Every ring of units whose members lie in more than one room."""
    return [ring for ring in strongly_connected(include_graph(src))
            if len({unit.split("/")[0] for unit in ring}) > 1]


def check(src, exceptions):
    """Returns the list of faults (empty when the tree keeps the floors)."""
    found, unknown, dialogs = upward_includes(src)
    faults = [f"{p}: in no room of the floor list" for p in unknown]
    for ring in rings_across_rooms(src):
        faults.append("a ring of includes spans rooms " + ", ".join(sorted({u.split("/")[0] for u in ring}))
                      + ": " + " ".join(ring))
    faults += [f"{p} includes {h}, a dialog of another room of its floor" for p, h in dialogs]
    allowed = set(exceptions)
    for path, header in found:
        if (path, header) not in allowed:
            faults.append(f"{path} includes {header}, a header of a higher floor")
    present = set(found)
    for path, header in exceptions:
        if (path, header) not in present:
            faults.append(f"exception ({path}, {header}) no longer occurs: remove it from the list")
    return faults


def self_test():
    cases = [
        # (files with contents, exceptions, expected number of faults)
        ({"chart/a.cpp": '#include "settings/b.h"\n'}, [], 0),
        ({"stars/a.cpp": '#include "deepsky/b.h"\n'}, [], 0),
        ({"stars/a.cpp": '#include "deepsky/b_dialogs.h"\n'}, [], 1),
        ({"stars/a.cpp": '#include "stars/b_dlg.h"\n'}, [], 0),
        ({"settings/a.cpp": '#include "chart/b.h"\n'}, [], 1),
        ({"settings/a_test.cpp": '#include "shell/b.h"\n'}, [], 0),
        ({"settings/a.cpp": '#include "chart/b.h"\n'}, [("settings/a.cpp", "chart/b.h")], 0),
        ({"settings/a.cpp": "\n"}, [("settings/a.cpp", "chart/b.h")], 1),
        ({"objinfo/x/a.h": '#  include "shell/b.h"\n'}, [], 1),
        ({"newroom/a.h": "\n"}, [], 1),
        # A header and its source are one unit: chart/a.cpp -> stars/b.h and
        # stars/b.cpp -> chart/a.h close a ring across two rooms (the upward
        # include is excused, the ring is not).
        ({"chart/a.h": "\n", "chart/a.cpp": '#include "stars/b.h"\n',
          "stars/b.h": "\n", "stars/b.cpp": '#include "chart/a.h"\n'},
         [("chart/a.cpp", "stars/b.h")], 1),
        # Two rooms of one floor using each other through a ring of three.
        ({"stars/a.h": '#include "deepsky/b.h"\n', "deepsky/b.h": '#include "deepsky/c.h"\n',
          "deepsky/c.h": '#include "stars/a.h"\n'}, [], 1),
        # A ring inside one room is its own business; a chain across rooms is no ring.
        ({"stars/a.h": '#include "stars/b.h"\n', "stars/b.h": '#include "stars/a.h"\n',
          "deepsky/c.h": '#include "stars/a.h"\n'}, [], 0),
    ]
    failed = 0
    for number, (files, exceptions, expected) in enumerate(cases):
        with tempfile.TemporaryDirectory() as src:
            for path, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(src, path)), exist_ok=True)
                with open(os.path.join(src, path), "w") as f:
                    f.write(text)
            faults = check(src, exceptions)
        if len(faults) != expected:
            print(f"self-test case {number}: {len(faults)} faults, expected {expected}: {faults}")
            failed += 1
    return 1 if failed else 0


def main():
    if len(sys.argv) == 2 and sys.argv[1] == "--self-test":
        return self_test()
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    faults = check(sys.argv[1], EXCEPTIONS)
    for fault in faults:
        print(fault)
    print(f"{len(EXCEPTIONS)} upward includes remain on the exception list")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
