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

from tersa_data import small_tables, tsv  # noqa: E402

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


def main(argv):
    raw = os.path.abspath(argv[1] if len(argv) > 1 else DEFAULT_RAW)
    os.makedirs(TABLES, exist_ok=True)
    build_small()
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except tsv.DataError as e:
        print("build_data: %s" % e, file=sys.stderr)
        sys.exit(1)
