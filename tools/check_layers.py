#!/usr/bin/env python3
"""Fails when a source file includes a header of a higher layer.

The layers, lowest first; a file may include headers of its own layer and of
the layers below it, never above:

  1 numeric      float rounding, bounded arrays, numeric helpers
  2 model data   data/ (nuclear tables, data stream); the driver's leaves:
                 parameters and settings, console, the channel in progress
  3 physics      pure physics functions
  4 calculation  U_Yields, its stages and the shared state
  5 program      the fixed program: set-up, table loading, main
  6 libraries    input/, endf/, decay/, results/, neutrons/: the libraries
                 of the programs beyond the fixed one
  7 programs     dump/, explorer/, server/, python/: programs on those libraries

tests/, bench/, fuzz/ and tools/ may include anything.
Usage: check_layers.py SOURCE_DIR
"""
import pathlib
import re
import sys

LAYERS = [
    (1, r"numeric/"),
    (2, r"data/|driver/(parameters|console|channel_in_progress)\.(h|cpp)$"),
    (3, r"physics/"),
    (4, r"calculation/"),
    (5, r"driver/"),
    (6, r"(input|endf|decay|results|neutrons)/"),
    (7, r"(dump|explorer|server|python)/"),
]
NAMES = {1: "numeric", 2: "model data", 3: "physics", 4: "calculation", 5: "program",
         6: "libraries", 7: "programs"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def layer_of(path):
    for rank, pattern in LAYERS:
        if re.match(pattern, path):
            return rank
    return None


def main(source_dir):
    root = pathlib.Path(source_dir)
    violations = []
    checked = 0
    for file in sorted(root.rglob("*")):
        if file.suffix not in (".h", ".cpp") or not file.is_file():
            continue
        relative = file.relative_to(root).as_posix()
        if relative.startswith("build"):
            continue
        own = layer_of(relative)
        if own is None:
            continue
        checked += 1
        text = file.read_text(encoding="utf-8", errors="replace")
        for line_no, header in ((text.count("\n", 0, m.start()) + 1, m.group(1))
                                for m in INCLUDE.finditer(text)):
            target = layer_of(header)
            if target is not None and target > own:
                violations.append(f"{relative}:{line_no}: {NAMES[own]} includes {header} ({NAMES[target]})")
    if checked == 0:
        print("no sources found under", source_dir)
        return 1
    for v in violations:
        print(v)
    if violations:
        print(f"{len(violations)} includes run against the layers")
        return 1
    print(f"{checked} files follow the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
