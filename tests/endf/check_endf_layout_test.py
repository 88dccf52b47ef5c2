#!/usr/bin/env python3
"""The layout checker on a good tape and on faulty copies of it.

Usage: check_endf_layout_test.py CHECKER TAPE, TAPE being the three-energy
example (MF1/MT451 with three description lines, MT454 and MT459 at
0.0253 eV, 500 keV and 14 MeV).  Each faulty copy must be refused with
status 1 and the number of the line at fault; the tape itself, and its
75-column form with --without-sequence-numbers, must pass.
"""

import os
import subprocess
import sys
import tempfile


def field(lines, line, index, text):
    """Lines with field `index` (1-6) of line `line` (1-based) replaced, right-justified."""
    edited = list(lines)
    start = 11 * (index - 1)
    edited[line - 1] = edited[line - 1][:start] + text.rjust(11) + edited[line - 1][start + 11:]
    return edited


def columns(lines, line, first, text):
    edited = list(lines)
    edited[line - 1] = edited[line - 1][:first - 1] + text + edited[line - 1][first - 1 + len(text):]
    return edited


def without(lines, line):
    return lines[:line - 1] + lines[line:]


def text_of(lines):
    return "".join(line + "\n" for line in lines)


# (name, faulty tape from the good lines, line of the fault)
FAULTS = [
    ("NPL not 4 NFP", lambda l: text_of(field(l, 20, 6, "6")), 20),
    ("wrong NC in the directory", lambda l: text_of(field(l, 15, 5, "13")), 15),
    ("wrong sequence number", lambda l: text_of(columns(l, 22, 76, "    5")), 22),
    ("missing SEND", lambda l: text_of(without(l, 31)), 31),
    ("79 columns", lambda l: text_of(l[:21] + [l[21][:79]] + l[22:]), 22),
    ("float with E", lambda l: text_of(field(l, 22, 1, "1.8000E-03")), 22),
    ("blank inside a float", lambda l: text_of(field(l, 22, 1, "1.8000 -3")), 22),
    ("sign column used for a digit", lambda l: text_of(field(l, 22, 1, "1.8000000-3")), 22),
    ("mantissa not normalised", lambda l: text_of(field(l, 22, 1, "0.180000-2")), 22),
    ("integer left-justified", lambda l: text_of(columns(l, 20, 45, "20         ")), 20),
    ("negative yield", lambda l: text_of(field(l, 22, 1, "-1.800000-3")), 21),
    ("LIST C2 not zero", lambda l: text_of(field(l, 20, 2, "1.000000+0")), 20),
    ("first LIST L1 not LE", lambda l: text_of(field(l, 20, 3, "1")), 20),
    ("interpolation code 0", lambda l: text_of(field(l, 25, 3, "0")), 25),
    ("no TEND", lambda l: text_of(l[:-1]), 46),
    ("no MEND", lambda l: text_of(without(l, 46)), 46),
    ("a line after TEND", lambda l: text_of(l + [l[-1]]), 48),
    ("CR before LF", lambda l: text_of(l[:21] + [l[21] + "\r"] + l[22:]), 22),
    ("product state twice", lambda l: text_of(field(l, 21, 5, "1.003000+3")), 21),
    ("products out of order", lambda l: text_of(field(l, 26, 1, "5.514000+4")), 26),
    ("MT459 at other energies", lambda l: text_of(field(l, 38, 1, "6.000000+5")), 32),
    ("symbol of another nuclide", lambda l: text_of(columns(l, 6, 1, " 92-U -238 ")), 6),
    ("NWD one too few", lambda l: text_of(field(l, 5, 5, "7")), 16),
    ("tape id with MF 1", lambda l: text_of(columns(l, 1, 71, " 1")), 1),
    ("no line end at the end", lambda l: text_of(l)[:-1], 47),
    ("energy above EMAX", lambda l: text_of(field(l, 28, 1, "3.000000+7")), 28),
    ("data in an unused field", lambda l: text_of(field(l, 24, 3, "1.000000+0")), 24),
    ("MOD above NMOD", lambda l: text_of(field(l, 14, 6, "1")), 14),
    ("AWR of MT454 differs", lambda l: text_of(field(l, 19, 2, "2.330260+2")), 19),
]


def run(checker, text, *options):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "tape.endf")
        with open(path, "w", newline="") as out:
            out.write(text)
        result = subprocess.run([sys.executable, checker, *options, path], capture_output=True, text=True)
        return result.returncode, result.stderr.replace(path, "tape.endf")


def main():
    checker, tape = sys.argv[1], sys.argv[2]
    with open(tape, newline="") as source:
        lines = source.read().split("\n")[:-1]
    failures = []
    status, message = run(checker, text_of(lines))
    if status != 0:
        failures.append(f"good tape refused: {message.strip()}")
    short = [line[:75] for line in lines]
    status, message = run(checker, text_of(short), "--without-sequence-numbers")
    if status != 0:
        failures.append(f"75-column tape refused with --without-sequence-numbers: {message.strip()}")
    status, message = run(checker, text_of(short))
    if status != 1 or "tape.endf:1:" not in message:
        failures.append(f"75-column tape without the option: status {status}, {message.strip()!r}")
    for name, faulty, line in FAULTS:
        status, message = run(checker, faulty(lines))
        if status != 1 or f"tape.endf:{line}:" not in message:
            failures.append(f"{name}: status {status}, expected line {line}, got {message.strip()!r}")
    for failure in failures:
        print(failure, file=sys.stderr)
    print(f"{len(FAULTS) + 3 - len(failures)} of {len(FAULTS) + 3} checks as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
