#!/usr/bin/env python3
"""Checks the outputs of fission-yields-explore against their documentation.

    check_output_documents.py EXPLORE SOURCE_DIR WORK_DIR

Runs the program on cases that make every table (neutrons with chances,
isomers, samples, a comparison, percent, a summary), then checks that
- every JSON document is valid under docs/explorer-document.schema.json,
  has rows as long as their keys and columns, and no number that is not
  finite;
- the quantities and units of every table are those docs/quantities.md
  lists under the table's name, and every quantity it lists is written;
- the tables docs/quantities.md describes are those --list-tables lists;
- CSV carries the same quantities and units as JSON under its documented
  header.
"""
import copy
import csv
import json
import math
import pathlib
import re
import subprocess
import sys

import jsonschema

STATISTICS = "(central|mean|sigma)"
PERCENT_UNITS = {"per fission", "fraction"}


def documented_tables(path):
    """{section: [(name pattern, unit)]} of the quantities' document."""
    sections, current = {}, None
    for line in path.read_text(encoding="utf-8").splitlines():
        heading = re.match(r"^### `([a-z_0-9]+)`$", line)
        if heading:
            current = sections.setdefault(heading.group(1), [])
        elif line.startswith("## "):
            current = sections.setdefault("--summary", []) if "--summary" in line else None
        elif current is not None and line.startswith("| `"):
            cells = [c.strip() for c in line.strip("|").split("|")]
            name = cells[0].strip("`")
            pattern = re.escape(name).replace(re.escape("<i>"), r"\d+").replace(re.escape("<statistic>"), STATISTICS)
            current.append((re.compile(pattern + "$"), "" if cells[1] == "-" else cells[1], name))
    return sections


def strict_json(text, what):
    def refuse(constant):
        raise ValueError(f"{what}: {constant} is not a number JSON allows")
    return json.loads(text, parse_constant=refuse)


def shortened(document):
    """The document with its first rows of each table only: the schema's
    check of a row is the same for every row, and every row's length and
    values are checked apart."""
    short = copy.deepcopy(document)
    for case in short.get("cases", []):
        for table in case.get("tables", {}).values():
            del table["rows"][20:]
    return short


class Checker:
    def __init__(self, explore, source, work):
        self.explore, self.work = explore, work
        self.schema = json.loads((source / "docs" / "explorer-document.schema.json").read_text())
        jsonschema.Draft202012Validator.check_schema(self.schema)
        self.validator = jsonschema.Draft202012Validator(self.schema)
        self.documented = documented_tables(source / "docs" / "quantities.md")
        self.seen = {section: set() for section in self.documented}
        self.failures = []

    def fail(self, text):
        self.failures.append(text)

    def run(self, name, arguments):
        output = self.work / name
        subprocess.run([self.explore, *arguments, "-o", str(output)], check=True, stderr=subprocess.DEVNULL)
        return output.read_text(encoding="utf-8")

    def documented_unit(self, section, quantity, unit, percent):
        for pattern, written, name in self.documented.get(section, []):
            if pattern.match(quantity):
                self.seen[section].add(name)
                if unit != written and not (percent and unit == "percent" and written in PERCENT_UNITS):
                    self.fail(f"{section}.{quantity}: unit {unit!r}, documented {written!r}")
                return
        self.fail(f"{section}.{quantity} ({unit!r}) is not in docs/quantities.md")

    def check_document(self, name, text, percent=False):
        document = strict_json(text, name)
        for error in self.validator.iter_errors(shortened(document)):
            self.fail(f"{name}: {error.json_path}: {error.message[:300]}")
        if "fields" in document:
            for field in document["fields"]:
                self.documented_unit("--summary", field["quantity"], field["unit"], percent)
            return document
        for case in document["cases"]:
            for table_name, table in case.get("tables", {}).items():
                width = len(table["keys"]) + len(table["columns"])
                if any(len(row) != width for row in table["rows"]):
                    self.fail(f"{name}: {table_name}: a row is not {width} numbers long")
                if any(not math.isfinite(v) for row in table["rows"] for v in row):
                    self.fail(f"{name}: {table_name}: a value that is not finite")
                for column in table["columns"]:
                    self.documented_unit(table_name, column["quantity"], column["unit"], percent)
        return document

    def check_schema_refuses(self, document):
        """The schema takes a refused case and refuses what no writer writes."""
        document = shortened(document)
        refused = copy.deepcopy(document)
        case = refused["cases"][0]
        for key in ("warnings", "tables"):
            case.pop(key)
        case["error"] = "energy 1000 MeV is above 100 MeV"
        if not self.validator.is_valid(refused):
            self.fail("the schema refuses a refused case")
        broken = [("a channel beyond 6", lambda d: d["cases"][0]["tables"]["channels"]["columns"][0].update(channel=7)),
                  ("a key of no kind", lambda d: d["cases"][0]["tables"]["mass_yields"]["keys"].append("E")),
                  ("a row of text", lambda d: d["cases"][0]["tables"]["mass_yields"]["rows"][0].append("x")),
                  ("an unknown projectile", lambda d: d["cases"][0].update(projectile="pion")),
                  ("a case without tables", lambda d: d["cases"][0].pop("tables"))]
        for what, change in broken:
            wrong = copy.deepcopy(document)
            change(wrong)
            if self.validator.is_valid(wrong):
                self.fail(f"the schema takes {what}")

    def check_csv(self, text, document):
        lines = [line for line in text.splitlines() if not line.startswith("#")]
        header = lines[0].split(",")
        expected = ["case", "system", "projectile", "energy_MeV", "spin_hbar", "compound", "quantity", "channel",
                    "Z", "N", "A", "FPS", "nu", "value", "unit"]
        if header != expected:
            self.fail(f"CSV header {header}, documented {expected}")
            return
        written = {(row["quantity"], row["unit"]) for row in csv.DictReader(lines)}
        in_json = {(c["quantity"], c["unit"]) for case in document["cases"] for t in case["tables"].values()
                   for c in t["columns"]}
        if written != in_json:
            self.fail(f"CSV and JSON differ in quantities: {sorted(written ^ in_json)[:10]}")

    def check_everything_documented_is_written(self):
        listed = subprocess.run([self.explore, "--list-tables"], check=True, capture_output=True, text=True).stdout
        tables = {line.split(":")[0] for line in listed.splitlines() if not line.startswith("#")}
        described = set(self.documented) - {"--summary"}
        if tables != described:
            self.fail(f"--list-tables and docs/quantities.md differ: {sorted(tables ^ described)}")
        for section, rows in self.documented.items():
            for _, _, name in rows:
                if name not in self.seen[section]:
                    self.fail(f"{section}.{name} is documented but no test run wrote it")


def main(explore, source, work):
    source, work = pathlib.Path(source), pathlib.Path(work)
    work.mkdir(parents=True, exist_ok=True)
    golden = str(source / "tests" / "explorer" / "data" / "Cf-252_sf.endf")
    c = Checker(explore, source, work)
    chances = ["--target", "U-235", "--neutron", "0.0253eV,14MeV"]
    document = c.check_document("chances.json", c.run("chances.json", [*chances, "--format", "json"]))
    c.check_schema_refuses(document)
    c.check_csv(c.run("chances.csv", [*chances, "--format", "csv"]), document)
    c.check_document("isomers.json", c.run("isomers.json", [
        "--compound", "Cf-252", "--spontaneous", "--isomers", "--samples", "3", "--compare", golden,
        "--format", "json"]))
    c.check_document("chances_samples.json", c.run("chances_samples.json", [
        "--target", "U-235", "--neutron", "14MeV", "--samples", "2", "--tables", "uncertainty_summary",
        "--format", "json"]))
    c.check_document("percent.json", c.run("percent.json", [
        "--target", "Th-232", "--proton", "40MeV", "--isomers", "--percent", "--format", "json"]), percent=True)
    c.check_document("summary.json", c.run("summary.json", [*chances, "--summary", "--format", "json"]))
    c.check_everything_documented_is_written()
    for failure in c.failures:
        print(failure)
    if not c.failures:
        print("every output document follows the schema, and every quantity is documented with its unit")
    return 1 if c.failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
