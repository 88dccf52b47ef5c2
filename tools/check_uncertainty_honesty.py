#!/usr/bin/env python3
"""How honest the model's uncertainties are against an evaluated ENDF-6 yield
file: at each of the file's incident energies, the share of the mass yields
above 0.1 % per fission whose file value lies within 2 sigma of the model's
central value, sigma the model's (over --samples N parameter sets) and the
file's (its DY of the isobars combined in quadrature) combined.  Also the
mean |ln(model/file)| of Y(A) (masses above 0.1 %) and of Y(Z) (elements
above 0.5 %) of the central calculation.

Usage: check_uncertainty_honesty.py EXPLORER ENDF_FILE [--samples N] [--seed S] [--parameters FILE] [--jobs J]
"""
import argparse
import collections
import csv
import math
import pathlib
import subprocess
import sys
import tempfile

from endf_text import endf_float


def read_mt454(path):
    """{energy_eV: [(ZAFP, FPS, Y, DY)]} and the target's ZA."""
    lines = [l for l in open(path) if l[70:72].strip() == "8" and l[72:75].strip() == "454"]
    za = int(endf_float(lines[0][0:11]))
    energies, at = {}, 1
    for _ in range(int(lines[0][22:33])):
        head = lines[at]
        energy, count = endf_float(head[0:11]), int(head[44:55])
        at += 1
        values = []
        while len(values) < count:
            values += [endf_float(lines[at][11 * k:11 * k + 11]) for k in range(6)]
            at += 1
        energies[energy] = [(int(values[j]), int(values[j + 1]), values[j + 2], values[j + 3])
                            for j in range(0, count, 4)]
    return za, energies


def summed(products, key):
    y, variance = collections.defaultdict(float), collections.defaultdict(float)
    for zafp, _, value, sigma in products:
        if zafp // 1000 <= 4:
            continue
        k = key(zafp)
        y[k] += value
        variance[k] += sigma * sigma
    return y, {k: math.sqrt(v) for k, v in variance.items()}


def symbol_of(za):
    return {90: "Th", 91: "Pa", 92: "U", 93: "Np", 94: "Pu", 95: "Am", 96: "Cm", 98: "Cf", 99: "Es"}[za // 1000]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("explorer")
    parser.add_argument("endf")
    parser.add_argument("--samples", default="300")
    parser.add_argument("--seed", default="1")
    parser.add_argument("--parameters")
    parser.add_argument("--jobs", default="6")
    a = parser.parse_args()
    za, energies = read_mt454(a.endf)
    target = f"{symbol_of(za)}-{za % 1000}"
    model = collections.defaultdict(dict)
    with tempfile.TemporaryDirectory() as scratch:
        output = pathlib.Path(scratch) / "yields.csv"
        command = [a.explorer, "--target", target, "--neutron", ",".join(f"{e:.9g}eV" for e in energies),
                   "--samples", a.samples, "--seed", a.seed, "--format", "csv", "-o", str(output), "-j", a.jobs]
        if a.parameters:
            command += ["--parameters", a.parameters]
        subprocess.run(command, check=True)
        for row in csv.DictReader(l for l in open(output) if not l.startswith("#")):
            if row["quantity"] in ("yield_A_central", "yield_A_sigma", "yield_Z_central"):
                key = int(row["A"]) if row["quantity"].startswith("yield_A") else int(row["Z"])
                model[(int(row["case"]), row["quantity"])][key] = float(row["value"])
    all_inside = all_count = 0
    for index, (energy, products) in enumerate(sorted(energies.items()), 1):
        file_mass, file_sigma = summed(products, lambda zafp: zafp % 1000)
        file_charge, _ = summed(products, lambda zafp: zafp // 1000)
        central, sigma = model[(index, "yield_A_central")], model[(index, "yield_A_sigma")]
        masses = [m for m, y in file_mass.items() if y > 1e-3]
        inside = sum(1 for m in masses
                     if abs(central.get(m, 0) - file_mass[m]) <= 2 * math.hypot(sigma.get(m, 0), file_sigma[m]))
        logs = [abs(math.log(central[m] / file_mass[m])) for m in masses if central.get(m, 0) > 0]
        alone = sum(1 for m in masses if abs(central.get(m, 0) - file_mass[m]) <= 2 * sigma.get(m, 0))
        relative = sorted(sigma.get(m, 0) / central[m] for m in masses if central.get(m, 0) > 0)
        charge = model[(index, "yield_Z_central")]
        zlogs = [abs(math.log(charge[z] / y)) for z, y in file_charge.items() if y > 5e-3 and charge.get(z, 0) > 0]
        print(f"{energy:12.6g} eV: {inside}/{len(masses)} = {inside / len(masses):.3f} of Y(A) > 0.1 % within 2 sigma; "
              f"mean |ln| Y(A) {sum(logs) / len(logs):.4f}, Y(Z) {sum(zlogs) / len(zlogs):.4f}; "
              f"model sigma alone {alone / len(masses):.3f}, median model sigma/Y {relative[len(relative) // 2]:.3f}")
        all_inside += inside
        all_count += len(masses)
    print(f"all energies: {all_inside}/{all_count} = {all_inside / all_count:.3f}")


if __name__ == "__main__":
    sys.exit(main())
