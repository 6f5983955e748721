#!/usr/bin/env python3
"""Checks a regional-centres file before the program is built with it.

    python3 tools/check_regcenters.py [--stamp FILE] REGCENTERS_TSV REGIONS_TSV
    python3 tools/check_regcenters.py --fields

Prints each fault (file, line, field, rule) and exits 1 when there is any; otherwise writes
the stamp file, if given, and exits 0. The build runs it before compiling the centres in, the
data tests run it over bad files. --fields prints the fields and widths it checks against,
one "name width" a line (0 for a number), so a test can hold them to the program's own.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from tersa_data import regcenters  # noqa: E402

SHOWN_FAULTS = 30


def main(argv):
    args = argv[1:]
    if args == ["--fields"]:
        for f in regcenters.FIELDS:
            print(f.name, f.width)
        return 0
    stamp = None
    if len(args) >= 2 and args[0] == "--stamp":
        stamp, args = args[1], args[2:]
    if len(args) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    centres, regions = args
    try:
        with open(regions, "rb") as f:
            region_rows = regcenters.region_centres(os.path.basename(regions), f.read())
        with open(centres, "rb") as f:
            data = f.read()
    except (OSError, ValueError) as e:
        print("check_regcenters: %s" % e, file=sys.stderr)
        return 1
    faults = regcenters.check(os.path.basename(centres), data, region_rows,
                              os.path.basename(regions))
    if faults:
        for fault in faults[:SHOWN_FAULTS]:
            print(fault, file=sys.stderr)
        if len(faults) > SHOWN_FAULTS:
            print("... and %d more" % (len(faults) - SHOWN_FAULTS), file=sys.stderr)
        print("%s cannot be built into the program: %d fault(s); see README.md, \"Replacing the "
              "regional centres\"" % (centres, len(faults)), file=sys.stderr)
        return 1
    if stamp:
        with open(stamp, "w") as f:
            f.write("checked\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
