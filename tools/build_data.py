#!/usr/bin/env python3
"""Builds the program's reference tables, data/tables/*.tsv, from the raw public sources.

Usage (from anywhere; paths are relative to the repository root):

    python3 tools/build_data.py [RAW_DIR]

RAW_DIR defaults to ../shared/data/raw relative to the repository root and must hold
KOATUU_15072015.csv, schools-register.csv, crimea-schools.tsv and penitentiary-2012.tsv
(their origin is described in that directory's README.txt). Python 3 standard library only.

What it writes:
  - the short vocabulary tables, from the literal rows in tersa_data/small_tables.py;
  - koatuu.tsv, the territorial units of the state classifier (tersa_data/koatuu.py);
  - schools.tsv, the schools of the register, the Crimean stub, two fixed sample rows and the
    penitentiary institutions (tersa_data/schools.py);
  - regcenters.tsv, placeholder rows of the nine regional centres (tersa_data/regcenters.py).

The output is deterministic: the same sources give byte-identical files, and a file whose
content did not change is not rewritten. Every value is checked against the field's width in
Windows-1251 bytes; a value that does not fit stops the run with the table, key and field.
After writing, the script checks the links between the rows and prints the counts by kind.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import collections  # noqa: E402

from tersa_data import checks, koatuu, regcenters, schools, small_tables, tsv  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLES = os.path.join(ROOT, "data", "tables")
DEFAULT_RAW = os.path.join(ROOT, "..", "shared", "data", "raw")


def emit(stem, key, fields, rows, comments=()):
    text = tsv.render(stem, fields, rows, key, comments)
    changed = tsv.write(os.path.join(TABLES, stem + ".tsv"), text)
    print("%-14s %6d rows%s" % (stem + ".tsv", len(rows), "" if changed else " (unchanged)"))


def build_small():
    for table in small_tables.ALL:
        stem, key, fields, _ = table
        emit(stem, key, fields, small_tables.as_dicts(table))


def fail_on(faults, what):
    if faults:
        for f in faults[:50]:
            print("  " + f, file=sys.stderr)
        raise tsv.DataError("%s: %d faults (first ones above)" % (what, len(faults)))


def print_counts(title, counts):
    print(title)
    for key, value in counts.items():
        print("  %-78s %6d" % (key, value))


def main(argv):
    raw = os.path.abspath(argv[1] if len(argv) > 1 else DEFAULT_RAW)
    if not os.path.isdir(raw):
        raise tsv.DataError("raw directory %s not found" % raw)
    os.makedirs(TABLES, exist_ok=True)
    build_small()

    regions = {r[0]: (r[1], r[2]) for r in small_tables.REGIONS[3]}
    ter_stats = collections.Counter()
    ter_rows, units = koatuu.build(raw, regions, ter_stats)
    fail_on(checks.check_koatuu(ter_rows, units, regions), "koatuu.tsv")
    emit("koatuu", "TerID", koatuu.FIELDS, ter_rows)

    school_stats = collections.Counter()
    school_rows = schools.build(raw, units, regions, school_stats)
    eo_types = {r[0] for r in small_tables.EO_TYPES[3]}
    street_types = {r[0] for r in small_tables.STREET_TYPES[3]}
    fail_on(checks.check_schools(school_rows, ter_rows, eo_types, street_types), "schools.tsv")
    emit("schools", "EOID", schools.FIELDS, school_rows)

    centres = os.path.join(TABLES, "regcenters.tsv")
    if regcenters.operators_own(centres):
        # Kept, but held to the rules the build holds it to, so a rerun does not hide a fault.
        with open(os.path.join(TABLES, "regions.tsv"), "rb") as f:
            region_rows = regcenters.region_centres("regions.tsv", f.read())
        with open(centres, "rb") as f:
            fail_on(regcenters.check("regcenters.tsv", f.read(), region_rows), "regcenters.tsv")
        print("regcenters.tsv  kept (the operator's own centres, not the stand-ins)")
    else:
        centre_rows = regcenters.build(units, school_rows)
        emit("regcenters", "RCID", regcenters.FIELDS, centre_rows, regcenters.COMMENTS)

    by_kind = collections.Counter(r["TerType"] for r in ter_rows)
    print_counts("Territorial units by kind (%d):" % len(ter_rows),
                 {"%d %s" % (k, koatuu.KIND_NAMES[k]): by_kind[k] for k in sorted(by_kind)})
    print_counts("Classifier rows:", ter_stats)
    print_counts("Schools and institutions (%d):" % len(school_rows), school_stats)
    final = collections.Counter()
    for r in school_rows:
        final["IsPrison %d" % r["IsPrison"]] += 1
        final["StreetType 0 (no street)"] += r["StreetType"] == 0
        final["StreetType Null (street without a kind)"] += r["StreetType"] is None
        final["StreetName empty"] += r["StreetName"] == ""
        final["HouseNum empty"] += r["HouseNum"] == ""
        final["PostIndex derived"] += r["_PostIndexDerived"]
    print_counts("Stored school rows:", final)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except (tsv.DataError, ValueError, OSError) as e:
        # Source faults (a file missing, a row the rules cannot read) stop the run by name.
        print("build_data: %s" % e, file=sys.stderr)
        sys.exit(1)
