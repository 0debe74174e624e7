#!/usr/bin/env python3
"""The rooms under src/ include one another one way only.

Each top-level folder of src/ is a room; a room may include headers of the rooms below it and
its own, never of a room above it. Includes are written from src/ ("game/world/World.h"), so a
bare name or a path into another tree (tools/, tests/) is refused too.

    scripts/check-layers.py [SRC_FOLDER]     (default: the project's src/)
Exit status: 0 when every include keeps the order, 1 otherwise (each offence on a line).
"""
import os
import re
import sys

# Lowest first. The one place the order is kept; docs/layout.md draws it.
ROOMS = ["platform", "stagefile", "game", "store", "shell", "editor", "app"]

# Quoted includes, and bracketed ones (src/ is on every library's include path, so
# <shell/MainForm.h> would reach a room as well).
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)', re.MULTILINE)
SOURCES = (".h", ".hh", ".hpp", ".cpp", ".cc", ".c", ".inl", ".ipp")


def offences(src):
    found = []
    for room in sorted(os.listdir(src)):
        path = os.path.join(src, room)
        if not os.path.isdir(path):
            continue
        if room not in ROOMS:
            found.append(f"{room}/: a folder that is no room (add it to ROOMS in {sys.argv[0]})")
            continue
        level = ROOMS.index(room)
        for folder, _, files in os.walk(path):
            for name in sorted(files):
                if not name.endswith(SOURCES):
                    continue
                file = os.path.join(folder, name)
                where = os.path.relpath(file, src)
                with open(file, encoding="utf-8") as f:
                    text = f.read()
                for match in INCLUDE.finditer(text):
                    quoted = match.group(1) is not None
                    header = match.group(1) if quoted else match.group(2)
                    line = text.count("\n", 0, match.start()) + 1
                    target = header.split("/", 1)[0] if "/" in header else None
                    if not quoted and target not in ROOMS:
                        continue  # a system or library header
                    if ".." in header.split("/"):
                        found.append(f"{where}:{line}: \"{header}\" climbs out of its folder with ..")
                    elif not quoted:
                        found.append(f"{where}:{line}: <{header}> is a room's header: write it in quotes")
                    elif target is None:
                        found.append(f"{where}:{line}: \"{header}\" is not written from src/")
                    elif target not in ROOMS:
                        found.append(f"{where}:{line}: \"{header}\" is outside the rooms of src/")
                    elif ROOMS.index(target) > level:
                        found.append(f"{where}:{line}: {room} includes \"{header}\" of {target}, a room above it")
    return found


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    found = offences(src)
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) against the order {' <- '.join(ROOMS)}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
