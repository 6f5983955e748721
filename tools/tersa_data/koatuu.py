"""The territorial directory: the units of the state classifier KOATUU (version of
15.07.2015), in the program's form.

The classifier file lists every row of the classifier: regions and districts (with a
"/<centre>" tail), group headers ("МІСТА ...", "СЕЛИЩА МІСЬКОГО ТИПУ, ПІДПОРЯДКОВАНІ ...",
"СІЛЬРАДИ ..."), village councils ("АРОМАТНЕВСЬКА/С.АРОМАТНЕ") and the units themselves.
Only the units are kept; the headers still matter, because a settlement listed under the
header of a city district's council belongs to that district and its address names it.
"""

import csv
import difflib
import os
import re

from .tsv import I, S

FIELDS = [S("TerID", 10), S("ParentID", 10), S("TerName", 100), I("TerType"),
          S("TerAddress", 255), S("RegID", 2), I("RCID"), S("TerMask", 10)]

REGION, CITY, DISTRICT, CITY_DISTRICT, URBAN, VILLAGE, SETTLEMENT = range(7)
KIND_NAMES = {REGION: "region", CITY: "city", DISTRICT: "district",
              CITY_DISTRICT: "district of a city", URBAN: "urban-type settlement",
              VILLAGE: "village", SETTLEMENT: "settlement"}

# Kind letters of the classifier. Three rows carry a Latin "C" for the Cyrillic "С".
KIND_LETTERS = {"М": CITY, "Р": CITY_DISTRICT, "Т": URBAN, "С": VILLAGE, "Щ": SETTLEMENT}
LATIN_C = "C"

PREFIX = {CITY: "м.", URBAN: "смт ", VILLAGE: "с.", SETTLEMENT: "с-ще "}

# The 24 cities divided into city districts (the program's DividedCities constant).
DIVIDED_CITIES = (
    "0110100000", "0510100000", "1210100000", "1210400000", "1211000000", "1410100000",
    "1410600000", "1412300000", "1413500000", "1810100000", "2310100000", "3510100000",
    "4410100000", "4610100000", "4810100000", "5110100000", "5310100000", "5310400000",
    "5910100000", "6310100000", "6510100000", "7110100000", "7310100000", "7410100000")

# Vinnytsia's three city districts were dissolved before the 2015 edition of the classifier,
# which therefore lists none, while the school register still codes ten Vinnytsia schools
# with them. They are restored under the names they had in the classifier until then. The
# register's addresses tie each code to its part of the city: 0510136300 holds the schools
# on Богдана Ступки and М. Шимка streets (Замостя, the left bank), 0510137000 those on
# Данила Нечая and Тараса Сича streets (the old town), 0510136600 those of the centre
# (Пирогова, Соловйова, Стуса, Гоголя ...). The classifier numbers a city's districts in
# alphabetical order, which gives the same assignment.
RESTORED_DISTRICTS = [("0510136300", "ЗАМОСТЯНСЬКИЙ"),
                      ("0510136600", "ЛЕНІНСЬКИЙ"),
                      ("0510137000", "СТАРОМІСЬКИЙ")]

# Short words that stay lower case inside a name ("Василівка-на-Дніпрі", "Сакко і Ванцетті",
# "Гаї-за-Рудою"); as the first or last word they are capitalised like any other.
LOWER_WORDS = {"і", "й", "на", "за", "над", "під"}


class Unit:
    __slots__ = ("ter_id", "raw_name", "kind", "district", "name", "base_name", "parent",
                 "address", "mask", "reg_id", "rcid", "restored")

    def __init__(self, ter_id, raw_name, kind):
        self.ter_id = ter_id
        self.raw_name = raw_name
        self.kind = kind
        self.district = None  # city district whose council the unit is listed under
        self.restored = False


def _capitalise(word):
    return word[:1].upper() + word[1:].lower()


def title_case(text):
    """Title case word by word and across hyphens; the letter after an apostrophe and the
    short linking words stay lower case; a bracketed qualifier is written in lower case."""
    text = re.sub(r"\s+", " ", text.strip())
    qualifier = ""
    m = re.match(r"^(.*?)\s*\((.*)\)$", text)
    if m:
        text, qualifier = m.group(1), " (" + m.group(2).lower() + ")"
    parts = re.split(r"([ -])", text)
    words = [i for i in range(0, len(parts), 2) if parts[i]]
    out = []
    for i, part in enumerate(parts):
        if i % 2:
            out.append(part)
        elif part.lower() in LOWER_WORDS and i not in (words[0], words[-1]):
            out.append(part.lower())
        else:
            out.append(_capitalise(part))
    return "".join(out) + qualifier


def _adjective_stem(word):
    """"ЗАЛІЗНИЧНІЙ" (dative, in a header) and "ЗАЛІЗНИЧНИЙ" (a district) share a stem."""
    return re.sub(r"(ИЙ|ІЙ|ОЇ|ИМ|ІМ|А|Е)$", "", word)


# The sixth digit of a code tells the group a unit is numbered in: 1 cities, 3 city districts,
# 4 to 6 urban-type settlements, 7 cities, 8 and 9 village councils. A header covers the
# units of its own group in its own city or district and nothing after them.
_GROUPS = {"1": "1", "3": "3", "4": "4", "5": "4", "6": "4", "7": "7", "8": "8", "9": "8"}


def _group(ter_id):
    return ter_id[:5] + _GROUPS.get(ter_id[5], ter_id[5])


_COUNCIL_OF_CITY_DISTRICT = re.compile(r"ПІДПОРЯДКОВАНІ\s+(\S+)\s+РАЙРАДІ")


def read_units(path, stats, councils=None):
    """Reads the classifier and returns its units by TerID (without the restored ones).

    councils, when given, receives the village councils by code: the council's name as an
    adjective ("БОНДУРІВСЬКА") and the kind of its centre ("С" village, "С-ЩЕ" settlement)."""
    units = {}
    header_district = None  # city district named by the current group header
    header_prefix = None
    with open(path, encoding="utf-8", newline="") as f:
        reader = csv.DictReader(f)
        if reader.fieldnames != ["TE", "NP", "NU"]:
            raise ValueError("%s: unexpected header %r" % (path, reader.fieldnames))
        for rec in reader:
            stats["classifier rows"] += 1
            te = rec["TE"].strip().zfill(10)
            letter = rec["NP"].strip()
            name = rec["NU"].strip()
            if not re.fullmatch(r"\d{10}", te):
                raise ValueError("%s: bad code %r" % (path, rec["TE"]))
            if te in units:
                raise ValueError("%s: code %s twice" % (path, te))
            if header_prefix is not None and _group(te) != header_prefix:
                header_district, header_prefix = None, None
            if letter == LATIN_C:
                letter = "С"
                stats["Latin C kind letters mended"] += 1
            if letter:
                if letter not in KIND_LETTERS:
                    raise ValueError("%s: %s has unknown kind letter %r" % (path, te, letter))
                unit = Unit(te, name, KIND_LETTERS[letter])
                if header_district and unit.kind != CITY_DISTRICT:
                    unit.district = header_district
                units[te] = unit
                continue
            if te[2:] == "00000000":
                units[te] = Unit(te, name, REGION)
            elif te[5:] == "00000" and "/" in name and re.search(r"\bРАЙОН/", name):
                units[te] = Unit(te, name, DISTRICT)
            elif te[5:] == "00000" and te[3:5] != "00" and "/" not in name:
                # A city divided into districts: the classifier leaves its kind empty.
                units[te] = Unit(te, name, CITY)
            elif "/" in name:
                stats["village-council rows dropped"] += 1
                if councils is not None:
                    adjective, centre = name.split("/", 1)
                    councils[te] = (adjective.strip(), centre.split(".")[0].split(" ")[0])
            else:
                stats["group-header rows dropped"] += 1
                m = _COUNCIL_OF_CITY_DISTRICT.search(name)
                header_prefix = _group(te)
                header_district = None
                if m:
                    header_district = ("stem", _adjective_stem(m.group(1)))
    _resolve_districts(units, stats)
    return units


def _resolve_districts(units, stats):
    """Finds the city district each unit lies in: a unit numbered inside a city district's
    block, or listed under the header of a city district's council. Headers sometimes spell
    the district differently ("БАГЛЕЙСЬКІЙ" for "БАГЛІЙСЬКИЙ", "ГОРНЯЦЬКІЙ" for
    "ГІРНИЦЬКИЙ"): the closest name is taken."""
    districts = {}
    for d in units.values():
        if d.kind == CITY_DISTRICT:
            districts.setdefault(d.ter_id[:5], {})[_adjective_stem(d.raw_name)] = d.ter_id
    for unit in units.values():
        if unit.kind == CITY_DISTRICT:
            continue
        block = units.get(unit.ter_id[:8] + "00")
        if block is not None and block is not unit and block.kind == CITY_DISTRICT:
            unit.district = block.ter_id
            continue
        if unit.district is None:
            continue
        stem = unit.district[1]
        by_stem = districts.get(unit.ter_id[:5], {})
        if stem not in by_stem:
            close = difflib.get_close_matches(stem, sorted(by_stem), n=1, cutoff=0.7)
            if not close:
                raise ValueError("%s: no city district of %s matches the header's %s"
                                 % (unit.ter_id, unit.ter_id[:5], stem))
            stats["header district names matched by spelling (%s ~ %s)" % (stem, close[0])] += 1
            stem = close[0]
        unit.district = by_stem[stem]


def unit_name(unit, regions):
    raw = unit.raw_name.split("/")[0].strip()
    if unit.kind == REGION:
        return regions[unit.ter_id[:2]][0]
    if unit.kind == DISTRICT:
        return title_case(re.sub(r"\s*РАЙОН$", "", raw)) + " район"
    if unit.kind == CITY_DISTRICT:
        return title_case(raw) + " район міста"
    return PREFIX[unit.kind] + title_case(raw)


def region_name_from_classifier(unit):
    """The region's own name in the classifier, written in the program's form."""
    raw = unit.raw_name.split("/")[0].strip()
    if raw.startswith("М."):
        return "м." + title_case(raw[2:])
    if raw.endswith(" ОБЛАСТЬ"):
        return title_case(raw[:-len(" ОБЛАСТЬ")]) + " область"
    return title_case(raw)


def build(raw_dir, regions, stats):
    """Returns the rows of koatuu.tsv (dicts, in TerID order) and the units by TerID.

    regions: RegID -> (RegName, RCID), the rows of regions.tsv."""
    councils = {}
    units = read_units(os.path.join(raw_dir, "KOATUU_15072015.csv"), stats, councils)
    for ter_id, raw in RESTORED_DISTRICTS:
        if ter_id in units:
            raise ValueError("%s is in the classifier already; drop it from the restored list"
                             % ter_id)
        units[ter_id] = Unit(ter_id, raw, CITY_DISTRICT)
        units[ter_id].restored = True
        stats["city districts restored"] += 1

    for unit in units.values():
        unit.name = unit_name(unit, regions)
        unit.reg_id = unit.ter_id[:2]
        if unit.reg_id not in regions:
            raise ValueError("%s: region %s is not in regions.tsv" % (unit.ter_id, unit.reg_id))
        unit.rcid = regions[unit.reg_id][1]
        unit.base_name = unit.name
        unit.parent = _parent_code(unit)
    qualify_repeated_names(units, councils, stats)

    for ter_id in sorted(units):
        unit = units[ter_id]
        if unit.parent not in units:
            raise ValueError("%s: its parent %s is not a unit" % (ter_id, unit.parent))
        # Sorted order puts every parent before its children, so its address is ready.
        if unit.kind == REGION:
            unit.address = unit.name
        else:
            above = units[unit.district] if unit.district and unit.district != unit.parent \
                else units[unit.parent]
            unit.address = unit.name + ", " + above.address
        unit.mask = territory_mask(unit, units)

    rows = [{"TerID": u.ter_id, "ParentID": u.parent, "TerName": u.name, "TerType": u.kind,
             "TerAddress": u.address, "RegID": u.reg_id, "RCID": u.rcid, "TerMask": u.mask}
            for u in (units[k] for k in sorted(units))]
    return rows, units


def _parent_code(unit):
    if unit.kind == REGION:
        return unit.ter_id
    if unit.ter_id[5:] == "00000":
        return unit.reg_id + "00000000"
    return unit.ter_id[:5] + "00000"


_COUNCIL_KIND = {"С": "сільська рада", "С-ЩЕ": "селищна рада"}


def _qualifier(unit, units, councils):
    """What tells a unit apart from a same-named sibling: its village council, else the
    town whose council it belongs to."""
    code = unit.ter_id[:8] + "00"
    if code in councils:
        adjective, centre = councils[code]
        return "%s %s" % (title_case(adjective), _COUNCIL_KIND.get(centre, "сільська рада"))
    town = units.get(code)
    if town is not None and town is not unit:
        return town.name
    return None


def qualify_repeated_names(units, councils, stats):
    """Units under one parent that share a name get a bracketed qualifier after the name,
    so that a person choosing from the tree can tell them apart (two "с.Мар'янівка" under
    Немирівський район lie in different village councils). Where even the council is the
    same, nothing in the classifier tells the places apart but their codes, so the code
    is added."""
    siblings = {}
    for unit in units.values():
        siblings.setdefault((unit.parent, unit.name), []).append(unit)
    for group in siblings.values():
        if len(group) < 2:
            continue
        qualifiers = [_qualifier(u, units, councils) for u in group]
        for unit, qualifier in zip(group, qualifiers):
            if qualifier is None or qualifiers.count(qualifier) > 1:
                qualifier = ", ".join(q for q in (qualifier, "код " + unit.ter_id) if q)
                stats["repeated names: qualified by the code (same council)"] += 1
            elif qualifier.endswith(" рада"):
                stats["repeated names: qualified by the village council"] += 1
            else:
                stats["repeated names: qualified by the town of the council"] += 1
            unit.name = "%s (%s)" % (unit.name, qualifier)


def territory_mask(unit, units):
    """The codes a unit covers: a unit directly under its region covers its five-digit
    block, a district of a city under its city its eight-digit block, the two cities with
    region status their whole region; every other unit only itself."""
    ter_id = unit.ter_id
    if unit.kind == REGION:
        return unit.reg_id + "_" * 8 if unit.name.startswith("м.") else ter_id
    if unit.parent == unit.reg_id + "00000000":
        return ter_id[:5] + "_" * 5
    if unit.kind == CITY_DISTRICT and units[unit.parent].kind == CITY:
        return ter_id[:8] + "__"
    return ter_id
