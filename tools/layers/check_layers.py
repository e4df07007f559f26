#!/usr/bin/env python3
"""Checks that the rooms of src/ use only the rooms below them.

Every room (a folder of src/) stands on a floor; a file that is not a test may
include a header of its own room, of a room on its own floor, or of a lower
floor, but never the dialogs of another room of its own floor (a header whose
name says dlg, dialog or _win). An include of a higher floor fails, unless it
is one of the remaining exceptions listed below; an exception that no longer occurs fails too, so the
list only shrinks. docs/ARCHITECTURE.md draws the same floors.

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


def upward_includes(src):
    """Every (file, header) pair where a non-test file includes a higher floor."""
    floors = floor_of()
    found = []
    unknown = []
    dialogs = []
    for folder, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")) or is_test_file(name):
                continue
            path = os.path.relpath(os.path.join(folder, name), src).replace(os.sep, "/")
            room = path.split("/")[0]
            if room in OUTSIDE:
                continue
            if room not in floors:
                unknown.append(path)
                continue
            with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                text = f.read()
            for header in INCLUDE.findall(text):
                target = header.split("/")[0]
                if target in floors and floors[target] > floors[room]:
                    found.append((path, header))
                elif (target in floors and target != room and floors[target] == floors[room]
                      and DIALOG.search(header.split("/")[-1])):
                    dialogs.append((path, header))
    return found, unknown, dialogs


def check(src, exceptions):
    """Returns the list of faults (empty when the tree keeps the floors)."""
    found, unknown, dialogs = upward_includes(src)
    faults = [f"{p}: in no room of the floor list" for p in unknown]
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
