#!/usr/bin/env python3
"""Verify the documented properties of the three built-in nuclear tables.

Reads data/macro_table.txt, data/measured_table.txt and data/shell_table.txt
(or those in --data DIR), prints one line per property and exits 1 if any
property fails.  Values are compared as the program holds them: the decimal
text converted to the nearest double, then to the nearest 32-bit float.
"""

import argparse
import os
import re
import struct
import sys

N_MAX = 203
Z_MAX = 136

GRID_ITEM = re.compile(r"-?\d+(\.\d{1,2})?$")        # 0.01 MeV, no exponent
INTEGER_ITEM = re.compile(r"-?\d+$")
FLOAT_ITEM = re.compile(r"-?\d+(\.\d+)?$")
EXPONENT_ITEMS = ("4e-08", "9e-08")

MACRO_RANGES = {1: (1, 8), 8: (3, 26), 50: (44, 119), 82: (93, 191), 92: (111, 203), 136: (203, 203)}
MACRO_REFERENCE = {(1, 1): "-16.1", (8, 8): "-128.13", (50, 50): "-815.96", (82, 50): "-1091",
                 (126, 82): "-1622.52", (144, 92): "-1788.07", (203, 136): "-2260.13"}
SHELL_REFERENCE = {(1, 1): "-1.78", (50, 50): "-10.02", (82, 50): "-11.55", (126, 82): "-12.84",
                 (144, 92): "-1.3", (152, 98): "-3.87", (5, 3): "1.47"}
MEASURED_REFERENCE = {(1, 2): "-2.22456586", (2, 4): "-28.2956596", (50, 132): "-1102.84044",
                    (82, 208): "-1636.42961", (92, 235): "-1783.86298", (92, 236): "-1790.40843",
                    (118, 294): "-2081.38433"}
MEASURED_POSITIVE = {(0, 1): "4e-08", (1, 1): "9e-08", (3, 3): "6.8000885", (5, 6): "2.8038304"}


def f32(text):
    """The 32-bit float that the program reads for a decimal text."""
    return struct.unpack("f", struct.pack("f", float(text)))[0]


class Report:
    def __init__(self):
        self.failed = 0

    def check(self, passed, what, detail=""):
        shown = (": " + detail) if detail and not passed else ""
        print("%s  %s%s" % ("PASS" if passed else "FAIL", what, shown))
        if not passed:
            self.failed += 1


def read_lines(path):
    with open(path, "rb") as f:
        data = f.read()
    text = data.decode("ascii")
    return text, text.split("\n")[:-1] if text.endswith("\n") else None


def read_grid(report, name, path):
    """{(N, Z): text} of a 203 x 136 table; None if the layout is broken."""
    text, lines = read_lines(path)
    report.check(lines is not None, name + ": ends with a line end")
    lines = lines or []
    report.check(len(lines) == N_MAX, name + ": %d rows (N = 1..203)" % N_MAX, "got %d" % len(lines))
    grid, bad_rows, bad_items = {}, [], []
    for n, line in enumerate(lines, start=1):
        items = line.split(" ")
        if len(items) != Z_MAX:
            bad_rows.append(n)
        for z, item in enumerate(items, start=1):
            if not GRID_ITEM.match(item) or item == "-0" or re.match(r"-?0\.0+$", item) \
                    or (("." in item) and item.endswith("0")):
                bad_items.append((n, z, item))
            grid[(n, z)] = item
    report.check(not bad_rows, name + ": 136 single-space separated items per row",
                 "rows %s" % bad_rows[:5] if bad_rows else "")
    report.check(len(grid) == N_MAX * Z_MAX, name + ": 27608 items", "got %d" % len(grid))
    report.check(not bad_items, name + ": items are decimals rounded to 0.01, no trailing zeros",
                 "first %s" % bad_items[:3] if bad_items else "")
    return grid


def extreme(values, pick):
    best = pick(values.values())
    return best, sorted(k for k, v in values.items() if v == best)


def check_grid_common(report, name, grid, reference, minimum, maximum):
    values = {k: f32(t) for k, t in grid.items() if t != "0"}
    for key, text in sorted(reference.items()):
        got = grid.get(key)
        report.check(got is not None and f32(got) == f32(text),
                     "%s: entry (N, Z) = %s is %s" % (name, key, text), "got %s" % got)
    for label, (text, place), pick in (("minimum", minimum, min), ("maximum", maximum, max)):
        best, places = extreme(values, pick)
        report.check(best == f32(text) and places == [place],
                     "%s: %s %s at (N, Z) = %s only" % (name, label, text, place),
                     "got %r at %s" % (best, places[:3]))
    return values


def check_macro(report, grid):
    values = check_grid_common(report, "macro", grid, MACRO_REFERENCE,
                               ("-2262.46", (203, 132)), ("-0.38", (8, 1)))
    report.check(len(values) == 8293, "macro: 8293 non-zero items", "got %d" % len(values))
    report.check(all(v < 0 for v in values.values()), "macro: no positive item")
    broken = []
    for z in range(1, Z_MAX + 1):
        ns = sorted(n for n, zz in values if zz == z)
        if not ns or ns != list(range(ns[0], ns[-1] + 1)):
            broken.append(z)
        elif z in MACRO_RANGES:
            report.check((ns[0], ns[-1]) == MACRO_RANGES[z],
                         "macro: Z = %d holds N %d..%d" % ((z,) + MACRO_RANGES[z]),
                         "got N %d..%d" % (ns[0], ns[-1]))
    report.check(not broken, "macro: for every Z the non-zero items form one unbroken N-range",
                 "Z %s" % broken[:5] if broken else "")
    return values


def check_shell(report, grid, macro_values):
    values = check_grid_common(report, "shell", grid, SHELL_REFERENCE,
                               ("-12.84", (126, 82)), ("5.45", (42, 38)))
    report.check(len(values) == 8270, "shell: 8270 non-zero items", "got %d" % len(values))
    outside = sorted(k for k in values if k not in macro_values)
    report.check(not outside, "shell: non-zero only where macro is non-zero",
                 "first %s" % outside[:3] if outside else "")
    zero_held = sum(1 for k in macro_values if k not in values)
    report.check(zero_held == 23, "shell: 23 zero items where macro is non-zero", "got %d" % zero_held)
    positive = sum(1 for v in values.values() if v > 0)
    report.check(positive == 3404, "shell: 3404 positive items", "got %d" % positive)


def check_measured(report, path):
    text, lines = read_lines(path)
    report.check(lines is not None, "measured: ends with a line end")
    lines = lines or []
    report.check(bool(lines) and lines[-1] == "-1 -1 -1", "measured: ends with the record -1 -1 -1")
    records, bad = [], []
    for number, line in enumerate(lines[:-1], start=1):
        items = line.split(" ")
        if len(items) != 3 or not INTEGER_ITEM.match(items[0]) or not INTEGER_ITEM.match(items[1]) \
                or not (FLOAT_ITEM.match(items[2]) or items[2] in EXPONENT_ITEMS) \
                or len(re.sub(r"[-.]|e-08$", "", items[2]).lstrip("0")) > 16:
            bad.append(number)
            continue
        records.append((int(items[0]), int(items[1]), items[2]))
    report.check(not bad, "measured: records 'Z A value', value without plus, blank or exponent "
                          "(except 4e-08, 9e-08), at most 16 digits", "lines %s" % bad[:5] if bad else "")
    report.check(len(records) == 3353, "measured: 3353 records", "got %d" % len(records))
    keys = [(a, z) for z, a, _ in records]
    report.check(keys == sorted(keys), "measured: sorted by A, then Z")
    seen, repeated = set(), []
    for z, a, _ in records:
        if (z, a) in seen:
            repeated.append((z, a))
        seen.add((z, a))
    report.check(repeated == [(0, 1)], "measured: only the key (0, 1) repeats", "repeats %s" % repeated[:5])
    report.check(records[:2] == [(0, 1, "0"), (0, 1, "4e-08")],
                 "measured: the free neutron comes first as 0, then as 4e-08", "got %s" % records[:2])
    zs = [z for z, _, _ in records]
    as_ = [a for _, a, _ in records]
    ns = [a - z for z, a, _ in records]
    for label, got, want in (("Z", (min(zs), max(zs)), (0, 118)), ("A", (min(as_), max(as_)), (1, 294)),
                             ("N", (min(ns), max(ns)), (0, 177))):
        report.check(got == want, "measured: %s runs from %d to %d" % ((label,) + want), "got %s" % (got,))
    # Later records win, as in the program's load.
    values = {}
    for z, a, t in records:
        values[(z, a)] = t
    for key, text in sorted(MEASURED_REFERENCE.items()):
        got = values.get(key)
        report.check(got is not None and f32(got) == f32(text),
                     "measured: record (Z, A) = %s is %s" % (key, text), "got %s" % got)
    floats = {k: f32(t) for k, t in values.items()}
    for label, (text, place), pick in (("minimum", ("-2085.38868", (117, 294)), min),
                                       ("maximum", ("6.8000885", (3, 3)), max)):
        best, places = extreme(floats, pick)
        report.check(best == f32(text) and places == [place],
                     "measured: %s %s at (Z, A) = %s only" % (label, text, place),
                     "got %r at %s" % (best, places[:3]))
    positive = {k: t for k, t in values.items() if f32(t) > 0}
    report.check(sorted(positive) == sorted(MEASURED_POSITIVE)
                 and all(f32(positive[k]) == f32(t) for k, t in MEASURED_POSITIVE.items()),
                 "measured: four positive values, (0,1) 4e-08, (1,1) 9e-08, (3,3), (5,6)",
                 "got %s" % sorted(positive.items())[:6])
    exponent_items = sorted(t for _, _, t in records if "e" in t)
    report.check(exponent_items == sorted(EXPONENT_ITEMS), "measured: exactly the items 4e-08 and 9e-08 "
                 "carry an exponent", "got %s" % exponent_items)


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--data", default=os.path.join(root, "data"), help="directory of the tables")
    args = parser.parse_args(argv)
    report = Report()
    macro = read_grid(report, "macro", os.path.join(args.data, "macro_table.txt"))
    shell = read_grid(report, "shell", os.path.join(args.data, "shell_table.txt"))
    macro_values = check_macro(report, macro)
    check_shell(report, shell, macro_values)
    check_measured(report, os.path.join(args.data, "measured_table.txt"))
    print("%d check(s) failed" % report.failed if report.failed else "all checks passed")
    return 1 if report.failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
