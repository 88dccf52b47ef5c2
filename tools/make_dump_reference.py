#!/usr/bin/env python3
"""Selects the stored reference values of the driver's calculation.

Runs fission-yields-dump for U-236 at 6 MeV and J = 0 and keeps every
scalar, every channel yield, and an evenly spaced sample of about 30
non-zero elements of each result array (the nuclear tables excepted: they
have tests of their own).  The lines are written in the order of the
calculation's stages, so that the first differing line of a later run shows
the stage where a change starts.

Usage: make_dump_reference.py DUMP_PROGRAM > tests/data/driver_run_reference.txt
"""
import subprocess
import sys

# Result arrays in the order of the stages that fill them.
ARRAYS = ["Beta_Frag", "E_Defo", "Z_Pol", "T_Frag", "Delta_OE_Z", "Delta_OE_N", "E_Frag",
          "J_Frag", "Y_NZ_Mode", "Y_NZ"]
SAMPLES_PER_ARRAY = 30


def main(argv):
    out = subprocess.run([argv[1]], check=True, capture_output=True, text=True).stdout
    lines = out.splitlines()
    by_array = {name: [] for name in ARRAYS}
    kept = []
    for line in lines:
        name = line.split(" ", 1)[0]
        if name in by_array:
            by_array[name].append(line)
        elif name not in ("BE_Macro", "BE_Exp", "E_Shell"):
            kept.append(line)  # scalars and Yield_Mode
    for name in ARRAYS:
        elements = by_array[name]
        step = max(1, len(elements) // SAMPLES_PER_ARRAY)
        kept.extend(elements[::step])
    sys.stdout.write("\n".join(kept) + "\n")


if __name__ == "__main__":
    main(sys.argv)
