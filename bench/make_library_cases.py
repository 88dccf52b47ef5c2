#!/usr/bin/env python3
"""Writes the case file of an evaluator's library: 30 actinides from Th to
Cf, each struck by neutrons at 100 energies on a logarithmic grid from
1e-5 eV to 20 MeV (the range of an evaluated neutron sub-library), for
timing and memory runs of the whole library to ENDF-6:

    bench/make_library_cases.py > bench/library_cases.csv
    build/fission-yields-explore --cases bench/library_cases.csv --format endf6 \
        --output-dir library --jobs 15
"""

TARGETS = [
    "Th-227", "Th-229", "Th-232", "Pa-231",
    "U-232", "U-233", "U-234", "U-235", "U-236", "U-238",
    "Np-237", "Np-238",
    "Pu-238", "Pu-239", "Pu-240", "Pu-241", "Pu-242", "Pu-244",
    "Am-241", "Am-243",
    "Cm-242", "Cm-243", "Cm-244", "Cm-245", "Cm-246", "Cm-248",
    "Bk-249", "Cf-249", "Cf-250", "Cf-251",
]
LOWEST_eV = 1e-5
HIGHEST_eV = 2e7
ENERGIES = 100


def energies_eV():
    ratio = (HIGHEST_eV / LOWEST_eV) ** (1.0 / (ENERGIES - 1))
    return [LOWEST_eV * ratio**i for i in range(ENERGIES)]


def main():
    print("# An evaluator's library: 30 actinides x 100 neutron energies (bench/make_library_cases.py).")
    print("system, projectile, energy, spin")
    for target in TARGETS:
        for e in energies_eV():
            print(f"{target}, neutron, {e:.4g}eV,")


if __name__ == "__main__":
    main()
