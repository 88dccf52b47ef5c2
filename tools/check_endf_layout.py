#!/usr/bin/env python3
"""Strict check of the layout of an ENDF-6 fission-product-yield tape.

A parse of its own, sharing nothing with the program's reader, of a tape
that holds one material with MF1/MT451 and MF8/MT454 (and MT459):

- every line has exactly 80 columns (75 with --without-sequence-numbers),
  printable ASCII, LF line ends; MAT, MF, MT (and NS) are integers;
- NS counts 1, 2, ... in each section, 99999 on SEND, 0 on the tape id,
  FEND, MEND and TEND;
- order: tape id; MF1/MT451, SEND; FEND; MF8/MT454, SEND; [MF8/MT459,
  SEND]; FEND; MEND; TEND; nothing after;
- MF1/MT451: HEAD, three CONTs with NFOR 6 and NSUB 11 (neutron-induced:
  AWI 1, EMAX > 0), 10011 (proton-induced: AWI the proton's mass in
  neutron masses, EMAX > 0), 1 (photo-induced: AWI 0, EMAX > 0) or 5
  (spontaneous fission: AWI 0, EMAX 0), NWD >= 5
  text lines in the standard form, NXC directory lines that list exactly
  the sections present, each with its exact line count NC and MOD <= NMOD;
- MF8/MT454, MT459: HEAD with MF1's ZA and AWR and L1 = number of
  energies; per energy a LIST with C2 = 0, L1 = LE on the first and an
  interpolation code 1-5 on the others, NPL = 4 NFP, ceil(NPL/6) data
  lines whose unused fields are blank or zero; energies ascending (one at
  0 eV for spontaneous fission, in (0, EMAX] otherwise); products with
  integral ZAFP and FPS 0-9 in ascending (ZAFP, FPS), yields and
  uncertainties >= 0; MT459 at the energies of MT454;
- floats in the ENDF form: sign column blank for values >= 0, a
  normalised mantissa d.ddddd, the exponent's sign and digits without
  leading zeros, right-justified in 11 columns; integers right-justified.

Exit status 0 when every file is good; 1, with "FILE:LINE: reason" on
standard error for the first fault of each bad file, otherwise; 2 for a
usage error.
"""

import argparse
import math
import re
import sys

FLOAT = re.compile(r"(?P<pad> *)(?P<sign>-?)(?P<mantissa>[0-9]\.[0-9]{4,})(?P<exponent>[+-](?:0|[1-9][0-9]*))")
INTEGER = re.compile(r" *-?[0-9]+")
SYMBOL = re.compile(r"(?P<z>[ 0-9]{2}[0-9])-(?P<symbol>[A-Z][a-z ])-(?P<a>[ 0-9]{2}[0-9])(?P<m>[ M])")
SUBLIBRARIES = {11: "----- NEUTRON-INDUCED FISSION PRODUCT YIELDS", 10011: "----- PROTON-INDUCED FISSION PRODUCT YIELDS",
                1: "----- PHOTO-INDUCED FISSION PRODUCT YIELDS", 5: "----- SPONTANEOUS FISSION PRODUCT YIELDS"}
# The projectile's mass in neutron masses (AWI), as written in 7 digits: CODATA 2018.
PROJECTILE_MASSES = {11: 1.0, 10011: float(f"{1.007276466621 / 1.00866491595:.6e}"), 1: 0.0}
SEND_NS = 99999


class Fault(Exception):
    def __init__(self, line, reason):
        super().__init__(reason)
        self.line = line
        self.reason = reason


def need(condition, line, reason):
    if not condition:
        raise Fault(line, reason)


class Record:
    """One line: its number, its 66 data columns and its control fields."""

    def __init__(self, number, text, sequence):
        self.number = number
        self.text = text
        # The tape id may leave its tape number blank (ENDF/B-VIII.1 does).
        tape_number_blank = number == 1 and text[66:70] == "    "
        self.mat = 0 if tape_number_blank else control_integer(number, text[66:70], "MAT")
        self.mf = control_integer(number, text[70:72], "MF")
        self.mt = control_integer(number, text[72:75], "MT")
        self.ns = control_integer(number, text[75:80], "NS") if sequence else None

    def field(self, index):
        return self.text[11 * index:11 * index + 11]

    def place(self):
        return (self.mat, self.mf, self.mt)


def control_integer(number, columns, what):
    need(INTEGER.fullmatch(columns) is not None, number, f"{what} columns {columns!r} are not a right-justified integer")
    return int(columns)


def float_field(record, index):
    text = record.field(index)
    match = FLOAT.fullmatch(text)
    need(match is not None, record.number, f"field {index + 1} {text!r} is not an ENDF float")
    need(match["sign"] == "-" or match["pad"] != "", record.number,
         f"field {index + 1} {text!r} uses the sign column for a digit")
    mantissa = match["mantissa"]
    zero = set(mantissa) <= {"0", "."}
    need(mantissa[0] != "0" or (zero and match["exponent"] == "+0" and match["sign"] == ""), record.number,
         f"field {index + 1} {text!r} is not normalised")
    value = float(match["sign"] + mantissa + "e" + match["exponent"])
    need(math.isfinite(value), record.number, f"field {index + 1} {text!r} is not finite")
    return value


def integer_field(record, index):
    text = record.field(index)
    need(INTEGER.fullmatch(text) is not None, record.number,
         f"field {index + 1} {text!r} is not a right-justified integer")
    return int(text)


def cont(record):
    return (float_field(record, 0), float_field(record, 1), integer_field(record, 2), integer_field(record, 3),
            integer_field(record, 4), integer_field(record, 5))


def nuclide_code(record, value, what):
    need(value == math.floor(value), record.number, f"{what} {value!r} is not an integer")
    code = int(value)
    z, a = code // 1000, code % 1000
    need(1 <= z <= 150 and a >= z, record.number, f"{what} {code} is not a nuclide code 1000 Z + A")
    return code


def is_end_record(record):
    """Zero CONT fields or blank data columns, as SEND, FEND, MEND and TEND carry."""
    if record.text[:66] == " " * 66:
        return True
    try:
        return cont(record) == (0.0, 0.0, 0, 0, 0, 0)
    except Fault:
        return False


def read_records(path, width):
    data = open(path, "rb").read()
    need(len(data) > 0, 1, "empty file")
    need(data.endswith(b"\n"), data.count(b"\n") + 1, "the last line has no line end")
    records = []
    for number, raw in enumerate(data[:-1].split(b"\n"), start=1):
        bad = [c for c in raw if not 0x20 <= c < 0x7F]
        need(not bad, number, f"byte 0x{bad[0]:02X} is not printable ASCII" if bad else "")
        text = raw.decode("ascii")
        need(len(text) == width, number, f"line has {len(text)} columns, not {width}")
        records.append(Record(number, text, width == 80))
    return records


class Tape:
    def __init__(self, records, sequence):
        self.records = records
        self.sequence = sequence
        self.position = 0

    def last_number(self):
        return self.records[-1].number if self.records else 1

    def peek(self):
        return self.records[self.position] if self.position < len(self.records) else None

    def take(self, what):
        record = self.peek()
        need(record is not None, self.last_number(), f"the file ends where {what} belongs")
        self.position += 1
        return record

    def check_ns(self, record, expected):
        if self.sequence:
            need(record.ns == expected, record.number, f"NS {record.ns}, not {expected}")

    def end_record(self, place, what, ns=0):
        record = self.take(what)
        need(record.place() == place, record.number,
             f"{what} (MAT/MF/MT {place[0]}/{place[1]}/{place[2]}) expected, found "
             f"{record.mat}/{record.mf}/{record.mt}")
        need(is_end_record(record), record.number, f"{what} has data fields that are neither zero nor blank")
        self.check_ns(record, ns)

    def section(self, mat, mf, mt):
        records = []
        while self.peek() is not None and self.peek().place() == (mat, mf, mt):
            record = self.take("")
            self.check_ns(record, len(records) + 1)
            records.append(record)
        need(records, self.peek().number if self.peek() else self.last_number(), f"no MF{mf}/MT{mt} section")
        self.end_record((mat, mf, 0), f"SEND of MF{mf}/MT{mt}", SEND_NS)
        return records

    def check(self):
        tape_id = self.take("the tape id")
        need(tape_id.mf == 0 and tape_id.mt == 0, tape_id.number, "the first line is not a tape id (MF 0, MT 0)")
        self.check_ns(tape_id, 0)
        first = self.peek()
        need(first is not None, tape_id.number, "no material after the tape id")
        mat = first.mat
        need(1 <= mat <= 9999, first.number, f"MAT {mat} is not a material number 1 to 9999")
        header_records = self.section(mat, 1, 451)
        self.end_record((mat, 0, 0), "FEND after MF1")
        yield_sections = [(454, self.section(mat, 8, 454))]
        following = self.peek()
        if following is not None and following.place() == (mat, 8, 459):
            yield_sections.append((459, self.section(mat, 8, 459)))
        self.end_record((mat, 0, 0), "FEND after MF8")
        self.end_record((0, 0, 0), "MEND")
        self.end_record((-1, 0, 0), "TEND")
        extra = self.peek()
        need(extra is None, extra.number if extra else 0, "a line after TEND")

        header = check_header(header_records, mat)
        energies = {mt: check_yields(records, mt, header) for mt, records in yield_sections}
        if 459 in energies:
            need(energies[459] == energies[454], yield_sections[1][1][0].number,
                 "MT459 is not at the energies of MT454")
        present = [(1, 451, len(header_records))] + [(8, mt, len(records)) for mt, records in yield_sections]
        check_directory(header, present)


def check_header(records, mat):
    need(len(records) >= 4, records[-1].number, "MF1/MT451 has fewer than four header records")
    za, awr, _lrp, _lfi, _nlib, nmod = cont(records[0])
    nuclide_code(records[0], za, "ZA")
    need(awr > 0, records[0].number, "AWR is not positive")
    need(nmod >= 0, records[0].number, "NMOD is negative")
    _elis, _sta, _lis, liso, zero, nfor = cont(records[1])
    need(zero == 0 and nfor == 6, records[1].number, "N1 is not 0 or NFOR is not 6")
    need(liso >= 0, records[1].number, "LISO is negative")
    awi, emax, _lrel, zero, nsub, _nver = cont(records[2])
    need(zero == 0, records[2].number, "L2 is not 0")
    need(nsub in SUBLIBRARIES, records[2].number, f"NSUB {nsub} is none of 11, 10011, 1 and 5")
    if nsub in PROJECTILE_MASSES:
        need(awi == PROJECTILE_MASSES[nsub] and emax > 0, records[2].number,
             f"an induced-fission file of NSUB {nsub} has AWI {PROJECTILE_MASSES[nsub]} and EMAX > 0")
    else:
        need(awi == 0.0 and emax == 0.0, records[2].number, "a spontaneous-fission file has AWI 0 and EMAX 0")
    temp, c2, _ldrv, zero, nwd, nxc = cont(records[3])
    need(temp == 0.0 and c2 == 0.0 and zero == 0, records[3].number, "TEMP, C2 or L2 is not 0")
    need(nwd >= 5, records[3].number, f"NWD {nwd}: the five standard text lines are missing")
    need(nxc >= 1, records[3].number, "NXC is 0: no directory")
    need(len(records) == 4 + nwd + nxc, records[-1].number,
         f"MF1/MT451 has {len(records)} lines, 4 + NWD + NXC = {4 + nwd + nxc}")
    text = records[4:4 + nwd]
    check_standard_text(text, int(za), liso, mat, nsub)
    return {"ZA": za, "AWR": awr, "NMOD": nmod, "NSUB": nsub, "EMAX": emax, "directory": records[4 + nwd:]}


def check_standard_text(text, za, liso, mat, nsub):
    symbol = SYMBOL.fullmatch(text[0].text[:11])
    need(symbol is not None, text[0].number, f"ZSYMAM {text[0].text[:11]!r} is not of the form ZZZ-SS-AAAM")
    need(int(symbol["z"]) == za // 1000 and int(symbol["a"]) == za % 1000, text[0].number,
         "ZSYMAM does not name the nuclide of ZA")
    need((symbol["m"] == "M") == (liso > 0), text[0].number, "ZSYMAM and LISO disagree on the isomer")
    need(text[0].text[22:27] == "EVAL-", text[0].number, "columns 23-27 are not EVAL-")
    need(text[1].text[22:27] == "DIST-", text[1].number, "columns 23-27 are not DIST-")
    need(text[2].text.startswith("---- ") and text[2].text[22:35] == f"MATERIAL {mat:4d}", text[2].number,
         f"the third text line is not '---- <library> MATERIAL {mat}'")
    need(text[3].text[:66].rstrip() == SUBLIBRARIES[nsub], text[3].number,
         f"the fourth text line is not {SUBLIBRARIES[nsub]!r}")
    need(text[4].text[:66].rstrip() == "------ ENDF-6", text[4].number, "the fifth text line is not '------ ENDF-6'")


def check_directory(header, present):
    directory = header["directory"]
    need(len(directory) == len(present), directory[-1].number,
         f"the directory lists {len(directory)} sections, the tape has {len(present)}")
    for record, (mf, mt, lines) in zip(directory, present):
        need(record.field(0) == " " * 11 and record.field(1) == " " * 11, record.number,
             "a directory line has non-blank fields 1-2")
        listed = (integer_field(record, 2), integer_field(record, 3), integer_field(record, 4))
        need(listed == (mf, mt, lines), record.number, f"directory line {listed}, the tape has {(mf, mt, lines)}")
        need(0 <= integer_field(record, 5) <= header["NMOD"], record.number, "MOD is not 0 to NMOD")


def check_yields(records, mt, header):
    za, awr, count, l2, n1, n2 = cont(records[0])
    need(za == header["ZA"] and awr == header["AWR"], records[0].number, f"MT{mt} ZA or AWR differs from MF1")
    need(count >= 1 and (l2, n1, n2) == (0, 0, 0), records[0].number, f"MT{mt} HEAD is not (ZA, AWR, NE, 0, 0, 0)")
    position = 1
    energies = []
    for k in range(count):
        need(position < len(records), records[-1].number, f"MT{mt} ends before the LIST of energy {k + 1}")
        head = records[position]
        position, energy = check_list(records, position, k, count, mt)
        need(not energies or energy > energies[-1], head.number, "energies are not ascending")
        if header["NSUB"] == 5:
            need(count == 1 and energy == 0.0, head.number, "a spontaneous-fission file has one energy, 0 eV")
        else:
            need(0 < energy <= header["EMAX"], head.number, f"energy {energy} eV is not in (0, EMAX]")
        energies.append(energy)
    need(position == len(records), records[min(position, len(records) - 1)].number,
         f"MT{mt} goes on after its {count} LIST records")
    return energies


def check_list(records, position, k, count, mt):
    head = records[position]
    energy, c2, l1, l2, npl, nfp = cont(head)
    need(c2 == 0.0 and l2 == 0, head.number, "LIST C2 or L2 is not 0")
    if k == 0:
        need(l1 == count - 1, head.number, f"first LIST L1 {l1} is not LE = {count - 1}")
    else:
        need(1 <= l1 <= 5, head.number, f"interpolation code {l1} is not 1 to 5")
    need(nfp >= 1 and npl == 4 * nfp, head.number, f"NPL {npl} is not 4 NFP = {4 * nfp}")
    lines = (npl + 5) // 6
    need(position + lines < len(records), records[-1].number, f"MT{mt} ends inside the LIST at {energy} eV")
    values = []
    for record in records[position + 1:position + 1 + lines]:
        for index in range(6):
            if len(values) < npl:
                values.append((record, float_field(record, index)))
            else:
                need(record.field(index) == " " * 11 or float_field(record, index) == 0.0, record.number,
                     f"unused field {index + 1} is neither blank nor zero")
    # Ascending ZAFP; the isomers of one nuclide may come in any order
    # (ENDF/B-VIII.1 puts some isomers before their ground state).
    states = set()
    previous = 0
    for j in range(nfp):
        (record, zafp), (_, fps), (_, y), (_, dy) = values[4 * j:4 * j + 4]
        code = nuclide_code(record, zafp, "ZAFP")
        need(fps in range(10), record.number, f"FPS {fps} is not an isomer index 0 to 9")
        need(y >= 0 and dy >= 0, record.number, f"negative yield or uncertainty of ZAFP {code}")
        need(code >= previous, record.number, f"ZAFP {code} is out of order")
        need((code, fps) not in states, record.number, f"ZAFP {code} FPS {fps:g} is given twice")
        states.add((code, fps))
        previous = code
    return position + 1 + lines, energy


def check_file(path, sequence):
    try:
        Tape(read_records(path, 80 if sequence else 75), sequence).check()
    except Fault as fault:
        print(f"{path}:{fault.line}: {fault.reason}", file=sys.stderr)
        return False
    except OSError as error:
        print(f"{path}: {error.strerror}", file=sys.stderr)
        return False
    return True


def main():
    parser = argparse.ArgumentParser(description="Strict check of the layout of ENDF-6 fission-yield tapes.")
    parser.add_argument("--without-sequence-numbers", action="store_true",
                        help="lines of 75 columns, without NS (as ENDF/B-VIII.1 writes them)")
    parser.add_argument("files", nargs="+")
    arguments = parser.parse_args()
    results = [check_file(path, not arguments.without_sequence_numbers) for path in arguments.files]
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
