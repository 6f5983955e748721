"""The school directory: general-education schools of the state register, the Crimean stub,
the two fixed sample rows and the penitentiary institutions, each placed on a unit of the
territorial directory.

Nothing that no source gives is invented: a school without a street keeps street type 0 and
an empty house; a missing postal code is taken from the register's schools of the same
settlement (the code most of them use) and the row is marked as carrying a derived code; a
row that still has no postal code, or whose settlement cannot be placed, is left out and
counted.
"""

import collections
import csv
import difflib
import os
import re
import uuid

from . import addresses, names, placing
from .collation import sort_key
from .koatuu import CITY, CITY_DISTRICT, DISTRICT, REGION
from .tsv import I, S, P

FIELDS = [S("EOID", 38), S("EONID", 5), S("EOName", 255), S("TerPlace", 10),
          S("TerAddress", 255), I("StreetType"), S("StreetName", 150), S("HouseNum", 15),
          S("PostIndex", 5), I("EOType"), I("IsPrison"),
          P("_Source"), P("_RegisterCode"), P("_PostIndexDerived"), P("_NamedCity")]

PENITENTIARY = 35

# The register's school types onto the program's school types. Inter-school training plants
# and out-of-school complexes are not general-education schools and are not taken.
EO_TYPE = {
    "загальносвітня школа": 1,
    "загальносвітня школа-інтернат": 2,
    "спеціалізована школа": 3,
    "спеціалізована школа-інтернат": 4,
    "спеціальна загальносвітня школа": 5,
    "спеціальна загальносвітня школа-інтернат": 6,
    "загальносвітня санаторна школа": 7,
    "загальносвітня санаторна школа-інтернат": 7,
    "гімназія": 8,
    "гімназія-інтернат": 8,
    "ліцей": 9,
    "ліцей-інтернат": 9,
    "навчально-виховний комплекс (об'єднання)": 11,
    "школа соціальної реабілітації": 12,
    "вечірня (змінна) школа": 13,
}
NOT_GENERAL = {"міжшкільний нвчально-виробничий комбінат",
               "позашкільний навчально-виховний комплекс"}

# Two rows the program has always carried, kept exactly as they were issued.
SAMPLE_ROWS = [
    {"EOID": "{E1600EB8-CDF1-4E23-892E-F495717413A0}", "EONID": "00002",
     "EOName": "Загальноосвітня школа І-ІІІ ступенів №13 Сімферопольської міської ради "
               "Автономної Республіки Крим",
     "TerPlace": "0110136300", "StreetType": 1, "StreetName": "Євпаторійське шосе",
     "HouseNum": "39", "PostIndex": "95006", "EOType": 1, "IsPrison": 0},
    {"EOID": "{FFC81D0B-399F-4375-8F9A-3C4D33776835}", "EONID": "00597",
     "EOName": "Сімферопольська виправна колонія Управління пенітанціарної служби України "
               "в АР Крим та м. Севастополі №102",
     "TerPlace": "0110136300", "StreetType": 4, "StreetName": "Єлеваторний",
     "HouseNum": "4", "PostIndex": "95000", "EOType": PENITENTIARY, "IsPrison": 1},
]
# The penitentiary list's own row for the sample institution (region code, number).
SAMPLE_INSTITUTIONS = {("01", "102")}

# Namespace of the schools' GUIDs: a school's EOID is a name-based GUID of its source key,
# so it stays the same from run to run.
_NAMESPACE = uuid.UUID("5b7e1c52-3f0e-5d6a-9a43-2c1f4be0a7d1")

# Kyiv's postal codes begin with 01 to 06, those of Kyiv region with 07 to 09: a four-digit
# code of these regions lost its leading zero in the spreadsheet.
_LEADING_ZERO = {"80": ("01", "02", "03", "04", "05", "06"), "32": ("07", "08", "09")}


def _guid(key):
    return "{%s}" % str(uuid.uuid5(_NAMESPACE, key)).upper()


def _text(value):
    return re.sub(r"\s+", " ", value or "").strip()


# Usual abbreviations of the longest parts of a school's name.
_ABBREVIATIONS = [("дошкільний навчальний заклад", "ДНЗ"),
                  ("загальноосвітня школа", "ЗОШ"),
                  ("навчально-виховний комплекс", "НВК")]


def fit_name(name, width=255):
    """A name the width can hold: a bracketed explanation is dropped first, then the usual
    abbreviations are used. Returns (name, shortened)."""
    if len(name) <= width:
        return name, False
    m = re.search(r"\s*\([^()]*\)", name)
    if m:
        name = name[:m.start()] + name[m.end():]
    for long, short in _ABBREVIATIONS:
        if len(name) <= width:
            break
        name = re.sub(re.escape(long), short, name, flags=re.I)
    if len(name) > width:
        raise ValueError("name too long even when shortened: %s" % name)
    return name, True


def postal_code(value, reg_id, stats):
    """The five-digit code the source gives, or None."""
    code = _text(value)
    if re.fullmatch(r"\d{5}", code):
        return code
    if re.fullmatch(r"\d{4}", code) and ("0" + code)[:2] in _LEADING_ZERO.get(reg_id, ()):
        stats["register: postal codes with the leading zero put back"] += 1
        return "0" + code
    return None


class Directory:
    """Looks units up for placing schools and derives postal codes."""

    def __init__(self, units):
        self.units = units
        self.by_name = collections.defaultdict(list)
        self.in_region = collections.defaultdict(list)
        self.city_districts = collections.defaultdict(list)
        for u in units.values():
            if u.kind != REGION:
                self.by_name[(u.reg_id, u.base_name)].append(u)
                self.in_region[u.reg_id].append(u)
            if u.kind == CITY_DISTRICT:
                self.city_districts[u.parent].append(u)
        self.codes_at = collections.defaultdict(collections.Counter)
        self.codes_in = collections.defaultdict(collections.Counter)
        self.streets_in = collections.defaultdict(set)
        self.codes_on = collections.defaultdict(collections.Counter)

    def settlement(self, ter_id):
        """The settlement a unit belongs to: a city district belongs to its city."""
        u = self.units[ter_id]
        return u.parent if u.kind == CITY_DISTRICT else ter_id

    def place_code(self, code, school_name):
        """(TerID, how) for a register code: how is "exact", "restored", "named", "mapped"
        or None."""
        u = self.units.get(code)
        if u is not None and u.kind != REGION:
            return code, "restored" if u.restored else "exact"
        # A code no longer in the classifier (or a village council's): the settlement the
        # school's name is built on ("Гадяцька ..." stands in м.Гадяч, which the district's
        # old code 5320410100 meant), else the nearest unit above the code: the unit of its
        # first eight digits, then of its first five.
        u = placing.settlement_by_name(school_name, code, self.in_region[code[:2]])
        if u is not None:
            return u.ter_id, "named"
        for above in (code[:8] + "00", code[:5] + "00000"):
            u = self.units.get(above)
            if above != code and u is not None and u.kind != REGION:
                return above, "mapped"
        return None, None

    def learn(self, ter_id, code, street):
        """Remembers a postal code and a street that the register gives at a unit."""
        if code:
            self.codes_at[ter_id][code] += 1
            self.codes_in[self.settlement(ter_id)][code] += 1
        if street[1]:
            self.streets_in[(ter_id[:2], street)].add(ter_id)
            if code:
                self.codes_on[(ter_id, street)][code] += 1

    def derived_code(self, ter_id, street=None):
        """(code, where) of the code most of the register's schools use on the same street
        of the settlement, else at the unit, else in its settlement; (None, None) when none."""
        on_street = collections.Counter()
        if street and street[1]:
            for place in self.streets_in.get((ter_id[:2], street), ()):
                if self.settlement(place) == self.settlement(ter_id):
                    on_street.update(self.codes_on.get((place, street), {}))
        for counts, where in ((on_street, "street"), (self.codes_at.get(ter_id), "unit"),
                              (self.codes_in.get(self.settlement(ter_id)), "settlement")):
            if counts:
                return min(counts.items(), key=lambda kv: (-kv[1], kv[0]))[0], where
        return None, None

    def named_city(self, reg_id, koatuu_name):
        """The city the register's settlement name names ("Вінниця", "Дніпро, Соборний
        район" names no city of 2015), when the classifier has exactly one in the region."""
        first = _text(koatuu_name).split(",")[0].strip()
        found = [u for u in self.by_name.get((reg_id, "м." + first), []) if u.kind == CITY]
        return found[0] if len(found) == 1 else None

    def find(self, reg_ids, settlement):
        return [u for r in reg_ids for u in self.by_name.get((r, settlement), [])]


def _row(name, unit, stype, street, house, post, eo_type, prison, source, code="", derived=0):
    return {"EOName": name, "TerPlace": unit.ter_id, "TerAddress": unit.address,
            "StreetType": stype, "StreetName": street, "HouseNum": house, "PostIndex": post,
            "EOType": eo_type, "IsPrison": prison, "_Source": source,
            "_RegisterCode": code, "_PostIndexDerived": derived, "_NamedCity": ""}


def tidy_name(name, source, stats):
    """The name in the form people write and search it; each mend counted."""
    tidy, done = names.tidy(name)
    for what in sorted(done):
        stats["names: %s (%s)" % (what, source)] += 1
    return tidy


def _fill_postal_codes(rows, directory, source, stats):
    """Gives the rows without a code the derived one; returns the rows that still have none."""
    kept = []
    for row in rows:
        if row["PostIndex"] is None:
            street = (row["StreetType"], row["StreetName"])
            row["PostIndex"], where = directory.derived_code(row["TerPlace"], street)
            if row["PostIndex"] is None:
                stats[source + ": left out, no postal code"] += 1
                continue
            row["_PostIndexDerived"] = 1
            stats[source + ": postal code derived from the schools " + {
                "street": "on the same street", "unit": "of the same unit",
                "settlement": "of the same settlement"}[where]] += 1
        kept.append(row)
    return kept


def read_register(raw_dir, directory, stats):
    path = os.path.join(raw_dir, "schools-register.csv")
    with open(path, encoding="utf-8", newline="") as f:
        records = list(csv.DictReader(f))
    edrpou_count = collections.Counter(_text(r["edrpou"]) for r in records)
    keys = set()
    rows = []
    for rec in records:
        stats["register: rows read"] += 1
        kind = _text(rec["education_type_name"])
        if kind in NOT_GENERAL:
            stats["register: left out, not a general-education school (%s)" % kind] += 1
            continue
        if kind not in EO_TYPE:
            raise ValueError("%s: unknown school type %r" % (path, kind))
        raw_name = _text(rec["university_name"])
        code = _text(rec["koatuu_id"])
        ter_id, how = directory.place_code(code, raw_name)
        if ter_id is None:
            stats["register: left out, code %s has no unit above it" % code] += 1
            continue
        stats["register: placed, code " + {
            "exact": "in the classifier",
            "restored": "of a restored Vinnytsia district",
            "named": "not in the classifier, on the settlement the name is built on",
            "mapped": "not in the classifier, mapped up to the unit above"}[how]] += 1
        if how in ("mapped", "named"):
            stats["register: %s onto a unit of kind %d" % (how, directory.units[ter_id].kind)] += 1
        district = None
        if ter_id in directory.city_districts:
            district = placing.city_district_named(
                (rec["university_address"], raw_name), ter_id, directory.city_districts[ter_id])
            stats["register: divided city's code, " + (
                "placed on the city district its address or name names" if district else
                "kept on the city (no city district named)")] += 1
            if district is not None:
                ter_id = district.ter_id
        unit = directory.units[ter_id]
        # A village or town may share a city's name (с.Христинівка, смт Дубляни): only a
        # school the register files as urban, on a unit of another name, names a city.
        city = None
        if _text(rec["location_type"]) == "МІСТО" and (unit.kind in (CITY, CITY_DISTRICT) or re.sub(
                r"^(смт |с\.|с-ще )", "", unit.base_name) != _text(rec["koatuu_name"])):
            city = directory.named_city(ter_id[:2], rec["koatuu_name"])
        if city is None and how == "named" and unit.kind == CITY:
            city = unit
        stype, street, house, shortened = addresses.split_address(rec["university_address"])
        if shortened:
            stats["register: house cut to its first number (more than 15 characters)"] += 1
        if stype is None:
            stats["register: street written without a kind (street type Null)"] += 1
        post = postal_code(rec["post_index"], ter_id[:2], stats)
        if post is None:
            stats["register: no usable postal code in the register"] += 1
        directory.learn(ter_id, post, (stype, street))
        # A primary school still tells which postal codes its settlement uses.
        if placing.primary_only(_text(rec["university_level"]), raw_name):
            stats["register: left out, primary school only (no school-leavers)"] += 1
            continue
        name, shortened = fit_name(tidy_name(raw_name, "register", stats))
        if shortened:
            stats["register: names wider than 255 characters shortened"] += 1
        # The EOID comes from the EDRPOU code where it is the school's own, else from the
        # code and the name together (then the place, as a last resort).
        edrpou = _text(rec["edrpou"])
        key = "register:edrpou:" + edrpou
        if edrpou_count[edrpou] > 1:
            key += ":name:" + fit_name(raw_name)[0]
            if key in keys:
                key += ":koatuu:%s:address:%s" % (code, _text(rec["university_address"]))
        if key in keys:
            raise ValueError("%s: two rows with the key %s" % (path, key))
        keys.add(key)
        row = _row(name, unit, stype, street, house, post, EO_TYPE[kind], 0, "register",
                   code if code != ter_id else "")
        row["_NamedCity"] = city.ter_id if city is not None else ""
        row["EOID"] = _guid(key)
        rows.append(row)
    return rows


def _read_tsv(path):
    with open(path, encoding="utf-8", newline="") as f:
        return list(csv.DictReader(f, delimiter="\t"))


def read_crimea(raw_dir, directory, stats):
    rows = []
    for rec in _read_tsv(os.path.join(raw_dir, "crimea-schools.tsv")):
        stats["crimea: rows read"] += 1
        settlement = _text(rec["settlement_uk"])
        found = directory.find(("01", "85"), settlement)
        if len(found) != 1:
            # Sevastopol is a city with the status of a region; the source gives no district.
            stats["crimea: left out, no single unit of kinds 1-6 for %s" % settlement] += 1
            continue
        stype, street = addresses.street(rec["street"]) if _text(rec["street"]) else (0, "")
        house = _text(rec["house"])
        post = _text(rec["postal_code"]) or None
        name = _text(rec["name_uk"])
        row = _row(tidy_name(name, "crimea", stats), found[0], stype, street, house, post, 1, 0,
                   "crimea")
        row["EOID"] = _guid("crimea:%s:%s" % (settlement, name))
        rows.append(row)
    return _fill_postal_codes(rows, directory, "crimea", stats)


def _district_of_name(name, candidates, directory):
    """Picks among same-named settlements the one in the district the institution is named
    after ("Солонянська виправна колонія" lies in Солонянський район)."""
    m = re.search(r"(\S+?)(ська|цька|зька)\s+(виправна|виправний|виховна|установа|слідчий)",
                  name.replace("«", " "))
    if not m:
        return []
    stem = m.group(1).lower()
    out = []
    for u in candidates:
        district = directory.units.get(u.ter_id[:5] + "00000")
        if district is not None and district.kind == DISTRICT and \
                district.name.lower().startswith(stem):
            out.append(u)
    return out


def place_institution(rec, reg_id, street, directory, stats):
    """The unit of an institution's settlement, or None (counted)."""
    settlement = _text(rec["settlement_uk"])
    if not settlement:
        stats["penitentiary: left out, no settlement known"] += 1
        return None
    region = directory.units[reg_id + "00000000"]
    if settlement == region.name:
        # Kyiv: the city is a region; its district is the one whose register schools stand
        # on the same street.
        places = directory.streets_in.get((reg_id, street), set())
        if len(places) == 1:
            stats["penitentiary: placed on a Kyiv district by its street"] += 1
            return directory.units[next(iter(places))]
        stats["penitentiary: left out, district of %s unknown" % settlement] += 1
        return None
    found = directory.find((reg_id,), settlement)
    if not found:
        # The source may spell the settlement a little differently ("Аполонівка" for the
        # classifier's "Аполлонівка"): a single close name of the same kind is taken.
        kind = settlement.split(".")[0].split(" ")[0]
        names = sorted({n for (r, n) in directory.by_name if r == reg_id and n.startswith(kind)})
        close = difflib.get_close_matches(settlement, names, n=2, cutoff=0.9)
        if len(close) == 1:
            found = directory.find((reg_id,), close[0])
            stats["penitentiary: settlement matched by spelling (%s ~ %s)"
                  % (settlement, close[0])] += 1
    post = _text(rec["postal_code"])
    if len(found) > 1 and post:
        by_code = [u for u in found if post in directory.codes_at.get(u.ter_id, {})]
        found = by_code or found
    if len(found) > 1:
        found = _district_of_name(_text(rec["name_uk"]), found, directory) or found
        if len(found) == 1:
            stats["penitentiary: same-named settlements told apart by the name's district"] += 1
    if len(found) != 1:
        stats["penitentiary: left out, settlement %s %s" % (
            settlement, "not in the classifier" if not found else "ambiguous")] += 1
        return None
    return found[0]


def read_penitentiary(raw_dir, directory, regions, stats):
    reg_by_name = {name: reg_id for reg_id, (name, _) in regions.items()}
    rows = []
    for rec in _read_tsv(os.path.join(raw_dir, "penitentiary-2012.tsv")):
        stats["penitentiary: rows read"] += 1
        reg_id = reg_by_name[_text(rec["region"])]
        if (reg_id, _text(rec["number"])) in SAMPLE_INSTITUTIONS:
            stats["penitentiary: left out, the same institution as a sample row"] += 1
            continue
        stype, street = addresses.street(rec["street"]) if _text(rec["street"]) else (0, "")
        unit = place_institution(rec, reg_id, (stype, street), directory, stats)
        if unit is None:
            continue
        stats["penitentiary: placed"] += 1
        house = _text(rec["house"])
        name = _text(rec["name_uk"])
        row = _row(tidy_name(name, "penitentiary", stats), unit, stype, street, house,
                   _text(rec["postal_code"]) or None, PENITENTIARY, 1, "penitentiary")
        row["EOID"] = _guid("penitentiary:%s:%s" % (reg_id, name))
        rows.append(row)
    return _fill_postal_codes(rows, directory, "penitentiary", stats)


def build(raw_dir, units, regions, stats):
    """Returns the rows of schools.tsv in stored order."""
    directory = Directory(units)
    register = _fill_postal_codes(read_register(raw_dir, directory, stats), directory,
                                  "register", stats)
    crimea = read_crimea(raw_dir, directory, stats)
    prisons = read_penitentiary(raw_dir, directory, regions, stats)
    samples = []
    for sample in SAMPLE_ROWS:
        row = dict(sample, EOName=tidy_name(sample["EOName"], "sample", stats),
                   TerAddress=units[sample["TerPlace"]].address, _Source="sample",
                   _RegisterCode="", _PostIndexDerived=0, _NamedCity="")
        samples.append(row)
    rows = register + crimea + prisons + samples
    rows.sort(key=lambda r: (r["TerPlace"], sort_key(r["EOName"]), r["EOID"]))
    reserved = {r["EONID"] for r in samples}
    number = 0
    for row in rows:
        if "EONID" in row:
            continue
        number += 1
        while "%05d" % number in reserved:
            number += 1
        row["EONID"] = "%05d" % number
    stats["schools: rows from the register"] = len(register)
    stats["schools: rows from the Crimean list"] = len(crimea)
    stats["schools: sample rows"] = len(samples)
    stats["schools: penitentiary institutions"] = len(prisons)
    return rows
