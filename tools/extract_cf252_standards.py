#!/usr/bin/env python3
"""Extracts the prompt nu-bar (MF1/MT456) and the prompt fission neutron
spectrum (MF5/MT18) of Cf-252 spontaneous fission from its ENDF-6 decay
file, for the prompt-neutron calibration figures.

    extract_cf252_standards.py DECAY_FILE OUTPUT_FILE

The output lists the nu-bar, then the spectrum as pairs of energy (MeV)
and density (per MeV), lin-lin as the file gives them (ENDF-6 manual,
sections 1.2 and 5.1)."""
import sys

from endf_text import endf_float


def section(lines, mf, mt):
    rows = [l for l in lines if len(l) >= 75 and l[70:72].strip() == str(mf) and l[72:75].strip() == str(mt)]
    if not rows:
        sys.exit(f"no MF{mf}/MT{mt} in the file")
    return rows


def fields(row):
    return [row[11 * i:11 * i + 11] for i in range(6)]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[1]) as f:
        lines = f.read().splitlines()
    nu_rows = section(lines, 1, 456)
    if int(endf_float(fields(nu_rows[0])[3])) != 1:  # LNU = 1: a polynomial
        sys.exit("MF1/MT456 is not given as a polynomial")
    nu_bar = endf_float(fields(nu_rows[2])[0])
    rows = section(lines, 5, 18)
    # HEAD, TAB1 of the probability (2 rows: CONT, interpolation, points),
    # TAB2 of the energies (CONT, interpolation), TAB1 of the spectrum.
    count = int(endf_float(fields(rows[6])[5]))
    values = []
    for row in rows[8:]:
        values.extend(endf_float(x) for x in fields(row))
        if len(values) >= 2 * count:
            break
    pairs = [(values[2 * i] * 1e-6, values[2 * i + 1] * 1e6) for i in range(count)]
    with open(sys.argv[2], "w") as out:
        out.write("# Cf-252 spontaneous fission, ENDF/B-VIII.1 decay sublibrary (dec-098_Cf_252.endf):\n")
        out.write("# prompt nu-bar (MF1/MT456), then the prompt fission neutron spectrum (MF5/MT18,\n")
        out.write("# W. Mannhart's evaluation) as energy (MeV) and density (per MeV), lin-lin.\n")
        out.write(f"nu_bar {nu_bar:.6g}\n")
        for E, d in pairs:
            out.write(f"{E:.6g} {d:.6g}\n")


if __name__ == "__main__":
    main()
