"""The check a regional-centres file passes before the build compiles it in: the shipped file,
the forms an editor may save it in, and one broken file for each rule."""

import os
import subprocess
import sys
import tempfile
import time
import unittest

TOOLS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ROOT = os.path.dirname(TOOLS)
sys.path.insert(0, TOOLS)

from tersa_data import regcenters  # noqa: E402

HEADER = "\t".join(f.name for f in regcenters.FIELDS)


def centre(rcid, **changes):
    values = {
        "RCID": str(rcid), "RCName": "Київський регіональний центр ТЕРСА",
        "RCNameR": "Київського регіонального центру ТЕРСА", "RCShort": "Київський РЦ ТЕРСА",
        "RCShortR": "Київського РЦ ТЕРСА", "PostIndex": "02156", "PlaceAddress": "а/с 1",
        "TerAddress": "м.Київ", "WebSite": "https://kyiv.tersa.example",
        "EMail": "info@kyiv.tersa.example", "Phone": "(044) 000-00-00",
        "RFIO": "Прізвище Ім'я По батькові", "RPhones": "(044) 000-00-01",
        "Boss": "Прізвище Ім'я По батькові", "BossD": "Прізвищу Імені По батькові",
    }
    values.update(changes)
    return "\t".join(values[f.name] for f in regcenters.FIELDS)


# Line 1 a comment, line 2 the header, lines 3 and 4 the two centres.
GOOD = "# centres\n" + HEADER + "\n" + centre(1) + "\n" + centre(2) + "\n"
REGIONS = {"80": (2, "1"), "01": (3, "2"), "32": (4, "1")}


def without_column(text, name):
    col = HEADER.split("\t").index(name)
    return "\n".join("\t".join(v for i, v in enumerate(line.split("\t")) if i != col)
                     if "\t" in line else line for line in text.split("\n"))


def faults(text, regions=REGIONS):
    data = text if isinstance(text, bytes) else text.encode("utf-8")
    return regcenters.check("regcenters.tsv", data, regions)


class AcceptedFiles(unittest.TestCase):
    def test_shipped_file_and_its_regions(self):
        tables = os.path.join(ROOT, "data", "tables")
        with open(os.path.join(tables, "regions.tsv"), "rb") as f:
            regions = regcenters.region_centres("regions.tsv", f.read())
        self.assertEqual(len(regions), 27)
        with open(os.path.join(tables, "regcenters.tsv"), "rb") as f:
            self.assertEqual(regcenters.check("regcenters.tsv", f.read(), regions), [])

    def test_forms_the_program_reads_alike(self):
        cases = [
            ("as written", GOOD),
            ("Windows line ends", GOOD.replace("\n", "\r\n")),
            ("a byte-order mark", "\ufeff" + GOOD),
            ("blank lines", "\n" + GOOD.replace(centre(2), "\n" + centre(2)) + "\n\n"),
            ("columns in another order", without_column(GOOD, "BossD").replace(
                "RCID\t", "BossD\tRCID\t", 1).replace("\n1\t", "\nД\t1\t").replace(
                "\n2\t", "\nД\t2\t")),
            # 255 Cyrillic letters are 510 bytes of UTF-8 but 255 of Windows-1251
            ("a name as wide as its field", GOOD.replace(centre(2), centre(2, RCName="Ж" * 255))),
        ]
        for name, text in cases:
            with self.subTest(name):
                self.assertEqual(faults(text), [])


class RefusedFiles(unittest.TestCase):
    # (what is wrong, the file's text, the fault's beginning, words the fault holds)
    CASES = [
        # columns
        ("a column missing", without_column(GOOD, "BossD"),
         "regcenters.tsv, line 2, field BossD: missing from the header", []),
        ("an unknown column", GOOD.replace(HEADER, HEADER + "\tFax"),
         "regcenters.tsv, line 2, column 16 'Fax': not a field", ["BossD"]),
        ("a column twice", GOOD.replace(HEADER, HEADER.replace("Boss\t", "RFIO\t")),
         "regcenters.tsv, line 2, field RFIO: named twice", []),
        ("a row short of a value", GOOD.replace(centre(2), centre(2).rsplit("\t", 1)[0]),
         "regcenters.tsv, line 4: 14 values, the header names 15 fields", []),
        ("a comment after the header", GOOD + "# note\n",
         "regcenters.tsv, line 5: 1 values, the header names 15 fields", []),
        # keys
        ("a key twice", GOOD.replace(centre(2), centre(1, RCName="Інший центр")),
         "regcenters.tsv, line 4, field RCID: 1 is already the key of line 3", []),
        ("a key that is no number", GOOD.replace(centre(2), centre("2а")),
         "regcenters.tsv, line 4, field RCID: '2а' is not a whole number", []),
        ("a key out of range", GOOD.replace(centre(2), centre(2**31)),
         "regcenters.tsv, line 4, field RCID: '2147483648' is not a whole number", []),
        ("a region without its centre", GOOD.replace(centre(2), centre(3)),
         "regcenters.tsv: no centre with RCID 2, which regions.tsv line 3 gives region 01", []),
        # widths
        ("a name wider than its field", GOOD.replace(centre(2), centre(2, RCShort="Ж" * 51)),
         "regcenters.tsv, line 4, field RCShort: 51 bytes in Windows-1251, wider than the "
         "field's 50", []),
        ("a postal code of six digits", GOOD.replace(centre(1), centre(1, PostIndex="021560")),
         "regcenters.tsv, line 3, field PostIndex: 6 bytes in Windows-1251, wider", []),
        ("a postal code with a letter", GOOD.replace(centre(1), centre(1, PostIndex="0215О")),
         "regcenters.tsv, line 3, field PostIndex: '0215О' is not a postal code of five digits",
         []),
        # encoding
        ("a file in Windows-1251", GOOD.encode("cp1251"),
         "regcenters.tsv, line 3: byte 0xCA is not UTF-8", ["UTF-8"]),
        ("a file in UTF-16", GOOD.encode("utf-16"),
         "regcenters.tsv, line 1: byte 0xFF is not UTF-8", []),
        ("a file in UTF-16 without its mark", GOOD.encode("utf-16-le"),
         "regcenters.tsv, line 1: control character U+0000", []),
        ("a letter Windows-1251 has not", GOOD.replace(centre(2), centre(2, Boss="Прізвище Ǵ")),
         "regcenters.tsv, line 4, field Boss: character 'Ǵ' (U+01F4) has no Windows-1251 code",
         []),
        ("an escaped line break", GOOD.replace(centre(2), centre(2, RCNameR="Київського\\nцентру")),
         "regcenters.tsv, line 4, field RCNameR: control character U+000A", []),
        # empty values
        ("an empty value", GOOD.replace(centre(2), centre(2, BossD="")),
         "regcenters.tsv, line 4, field BossD: empty", []),
        ("a Null value", GOOD.replace(centre(2), centre(2, RFIO="\\N")),
         "regcenters.tsv, line 4, field RFIO: empty", []),
        ("blanks only", GOOD.replace(centre(1), centre(1, PlaceAddress="   ")),
         "regcenters.tsv, line 3, field PlaceAddress: empty", []),
        ("no header at all", "# centres only\n",
         "regcenters.tsv: no header line of field names", []),
    ]

    def test_each_broken_rule_is_named_with_its_line_and_field(self):
        for what, text, start, words in self.CASES:
            with self.subTest(what):
                found = faults(text)
                self.assertTrue(found, "accepted")
                self.assertTrue(found[0].startswith(start), found)
                for word in words:
                    self.assertIn(word, found[0])

    def test_a_field_of_ten_megabytes_is_refused_at_once_in_a_short_message(self):
        start = time.monotonic()
        found = faults(GOOD.replace(centre(2), centre(2, RCNameR="Ж" * (10 << 20))))
        self.assertLess(time.monotonic() - start, 30)
        self.assertEqual(len(found), 1)
        self.assertTrue(found[0].startswith(
            "regcenters.tsv, line 4, field RCNameR: 10485760 bytes in Windows-1251, wider than "
            "the field's 255"), found[0][:200])
        self.assertLess(len(found[0]), 200)

    def test_every_fault_of_a_file_is_told(self):
        text = GOOD.replace(centre(1), centre(1, Phone="")).replace(centre(2), centre(1))
        self.assertEqual([f.split(":")[0] for f in faults(text)], [
            "regcenters.tsv, line 3, field Phone", "regcenters.tsv, line 4, field RCID",
            "regcenters.tsv"])


class BuildStep(unittest.TestCase):
    """The command the build runs: its stamp only for a file the program can use."""

    def run_check(self, text):
        with tempfile.TemporaryDirectory() as d:
            centres, regions = os.path.join(d, "regcenters.tsv"), os.path.join(d, "regions.tsv")
            stamp = os.path.join(d, "checked")
            with open(centres, "w", encoding="utf-8") as f:
                f.write(text)
            with open(regions, "w", encoding="utf-8") as f:
                f.write("RegID\tRegName\tRCID\n80\tм.Київ\t1\n01\tАвтономна Республіка Крим\t2\n")
            run = subprocess.run(
                [sys.executable, "-B", os.path.join(TOOLS, "check_regcenters.py"), "--stamp",
                 stamp, centres, regions], capture_output=True, text=True, timeout=120)
            return run.returncode, run.stderr, os.path.exists(stamp)

    def test_a_good_file_passes_and_a_broken_one_stops_the_build(self):
        self.assertEqual(self.run_check(GOOD), (0, "", True))
        code, err, stamped = self.run_check(without_column(GOOD, "RCNameR"))
        self.assertEqual((code, stamped), (1, False))
        self.assertIn("regcenters.tsv, line 2, field RCNameR: missing from the header", err)
        self.assertIn("cannot be built into the program", err)


if __name__ == "__main__":
    unittest.main()
