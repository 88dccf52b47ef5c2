#!/usr/bin/env python3
"""Measures what the work users do holds in memory:

- the Python module: the resident memory 256 results of calculate_many
  (U-235, neutrons from 1e-5 eV to 20 MeV, 8 threads) add, per result,
  before and after their tables are read;
- a batch of the command line: the peak resident memory (/usr/bin/time -v)
  of the library of bench/library_cases.csv's U-235 and Pu-239 (200 cases,
  isomers resolved) to ENDF-6 on 1 and 8 threads, and per thread.

    python3 bench/memory_benchmark.py [--build build] [--results 256]

Not a test: the figures depend on the machine and its C library.
"""

import argparse
import gc
import os
import pathlib
import re
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent


def resident_kB():
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError("no VmRSS in /proc/self/status")


def python_results(build, count):
    sys.path.insert(0, str(build / "python"))
    import fission_yields as fy

    energies = [f"{1e-5 * 2e12 ** (i / (count - 1)):.4g}eV" for i in range(count)]
    cases = [fy.case("U-235", neutron=e) for e in energies]
    fy.calculate("U-235", neutron="0.0253eV")  # the model's tables loaded
    gc.collect()
    before = resident_kB()
    results = fy.calculate_many(cases, jobs=8)
    gc.collect()
    held = resident_kB() - before
    print(f"Python: {count} results hold {held / 1024:.1f} MB, {held * 1024 / count / 1e6:.3f} MB per result")
    for r in results[:16]:
        r.nuclide_yields, r.post_neutron.nuclide_yields
    gc.collect()
    read = resident_kB() - before - held
    print(f"  reading the tables of 16 of them adds {read / 1024 / 16:.2f} MB per result read")


def batch_peak_kB(build, cases_file, jobs):
    with tempfile.TemporaryDirectory() as folder:
        run = subprocess.run(["/usr/bin/time", "-v", str(build / "fission-yields-explore"), "--cases", str(cases_file),
                              "--format", "endf6", "--output-dir", os.path.join(folder, "library"), "--jobs", str(jobs)],
                             capture_output=True, text=True, check=True)
    return int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", run.stderr).group(1))


def batch(build):
    lines = (ROOT / "bench" / "library_cases.csv").read_text().splitlines()
    kept = lines[:2] + [line for line in lines if line.startswith(("U-235,", "Pu-239,"))]  # comment, header
    with tempfile.NamedTemporaryFile("w", suffix=".csv") as cases_file:
        cases_file.write("\n".join(kept) + "\n")
        cases_file.flush()
        one, eight = batch_peak_kB(build, cases_file.name, 1), batch_peak_kB(build, cases_file.name, 8)
    print(f"Batch of {len(kept) - 2} cases to ENDF-6: peak {one / 1024:.0f} MB on 1 thread, {eight / 1024:.0f} MB on 8 "
          f"({eight / 8 / 1024:.1f} MB per thread; each thread beyond the first {(eight - one) / 7 / 1024:.1f} MB)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(ROOT / "build"))
    parser.add_argument("--results", type=int, default=256)
    options = parser.parse_args()
    build = pathlib.Path(options.build)
    python_results(build, options.results)
    batch(build)


if __name__ == "__main__":
    main()
