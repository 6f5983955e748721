"""Checks of the built tables against the rules the program relies on.

Each check returns a list of faults (texts); the build fails when any is found."""

import re

from .collation import sort_key
from .koatuu import (CITY, CITY_DISTRICT, DISTRICT, DIVIDED_CITIES, KIND_NAMES, REGION,
                     SETTLEMENT, URBAN, VILLAGE, region_name_from_classifier)

# The sample rows of the territorial directory, as the classifier of 2015 writes them
# (it spells "смт Аерофлотський" where the older data had "Аерофлотське").
SAMPLE_UNITS = [
    ("0100000000", "0100000000", "Автономна Республіка Крим", 0, "01", 9, "0100000000"),
    ("0110100000", "0100000000", "м.Сімферополь", 1, "01", 9, "01101_____"),
    ("0110136300", "0110100000", "Залізничний район міста", 3, "01", 9, "01101363__"),
    ("0110165300", "0110100000", "смт Аерофлотський", 4, "01", 9, "0110165300"),
    ("0120400000", "0100000000", "Бахчисарайський район", 2, "01", 9, "01204_____"),
    ("0120410100", "0120400000", "м.Бахчисарай", 1, "01", 9, "0120410100"),
    ("0120480401", "0120400000", "с.Ароматне", 5, "01", 9, "0120480401"),
    ("8000000000", "8000000000", "м.Київ", 0, "80", 1, "80________"),
    ("8036100000", "8000000000", "Голосіївський район міста", 3, "80", 1, "80361_____"),
]

_NAME_FORM = {
    CITY: r"^м\.\S",
    DISTRICT: r"\S район$",
    CITY_DISTRICT: r"\S район міста$",
    URBAN: r"^смт \S",
    VILLAGE: r"^с\.\S",
    SETTLEMENT: r"^с-ще \S",
}


def check_koatuu(rows, units, regions):
    faults = []
    by_id = {}
    for r in rows:
        if r["TerID"] in by_id:
            faults.append("TerID %s twice" % r["TerID"])
        by_id[r["TerID"]] = r
    ids = [r["TerID"] for r in rows]
    if ids != sorted(ids):
        faults.append("rows are not in TerID order")
    for r in rows:
        t, kind = r["TerID"], r["TerType"]
        if not re.fullmatch(r"\d{10}", t):
            faults.append("%s: TerID is not ten digits" % t)
        if r["ParentID"] not in by_id:
            faults.append("%s: ParentID %s names no row" % (t, r["ParentID"]))
            continue
        if r["RegID"] != t[:2]:
            faults.append("%s: RegID %s" % (t, r["RegID"]))
        if r["RCID"] != regions[t[:2]][1]:
            faults.append("%s: RCID %s" % (t, r["RCID"]))
        if kind == REGION:
            if r["TerName"] != regions[t[:2]][0]:
                faults.append("%s: region named %s" % (t, r["TerName"]))
            if r["TerName"] != region_name_from_classifier(units[t]):
                faults.append("%s: the classifier names the region %s"
                              % (t, region_name_from_classifier(units[t])))
        elif not re.search(_NAME_FORM[kind], r["TerName"]):
            faults.append("%s: %r is not the name form of a %s"
                          % (t, r["TerName"], KIND_NAMES[kind]))
        faults += _check_links(r, by_id, units)
    faults += _check_cities(rows, by_id)
    for sample in SAMPLE_UNITS:
        r = by_id.get(sample[0])
        got = r and (r["TerID"], r["ParentID"], r["TerName"], r["TerType"], r["RegID"],
                     r["RCID"], r["TerMask"])
        if got != sample:
            faults.append("sample unit %s is %r, not %r" % (sample[0], got, sample))
    return faults


def _address_chain(t, by_id, units):
    """The names from the unit up to its region, read independently of TerAddress."""
    names = []
    while True:
        r = by_id[t]
        names.append(r["TerName"])
        if r["ParentID"] == t:
            return names
        district = units[t].district
        if district and district != r["ParentID"]:
            names.append(by_id[district]["TerName"])
        t = r["ParentID"]


def _check_links(r, by_id, units):
    faults = []
    t, kind, parent = r["TerID"], r["TerType"], r["ParentID"]
    region = t[:2] + "00000000"
    if kind == REGION:
        expected_parent = t
    elif t[5:] == "00000":
        expected_parent = region
    else:
        expected_parent = t[:5] + "00000"
    if parent != expected_parent:
        faults.append("%s: ParentID %s, not %s" % (t, parent, expected_parent))
    if r["TerAddress"] != ", ".join(_address_chain(t, by_id, units)):
        faults.append("%s: TerAddress %r is not the chain of names" % (t, r["TerAddress"]))
    if kind == REGION:
        mask = t[:2] + "_" * 8 if r["TerName"] in ("м.Київ", "м.Севастополь") else t
    elif parent == region:
        mask = t[:5] + "_" * 5
    elif kind == CITY_DISTRICT and by_id[parent]["TerType"] == CITY:
        mask = t[:8] + "__"
    else:
        mask = t
    if r["TerMask"] != mask:
        faults.append("%s: TerMask %s, not %s" % (t, r["TerMask"], mask))
    if not re.fullmatch(r"[\d_]{10}", r["TerMask"]):
        faults.append("%s: TerMask %r" % (t, r["TerMask"]))
    return faults


def _check_cities(rows, by_id):
    faults = []
    divided = {}
    for r in rows:
        if r["TerType"] == CITY_DISTRICT:
            divided.setdefault(r["ParentID"], []).append(r["TerID"])
    for city in DIVIDED_CITIES:
        if by_id.get(city, {}).get("TerType") != CITY:
            faults.append("divided city %s is not a city" % city)
        elif not divided.get(city):
            faults.append("divided city %s has no city districts" % city)
    for parent in divided:
        if parent not in DIVIDED_CITIES and by_id[parent]["TerType"] != REGION:
            faults.append("%s has city districts but is not a divided city" % parent)
    if len(divided.get("8000000000", [])) != 10:
        faults.append("Kyiv has %d city districts, not 10" % len(divided.get("8000000000", [])))
    return faults


def check_schools(rows, koatuu_rows, eo_types, street_types):
    faults = []
    units = {r["TerID"]: r for r in koatuu_rows}
    seen_ids, seen_numbers = set(), set()
    for r in rows:
        key = r["EOID"]
        if not re.fullmatch(r"\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\}", key):
            faults.append("%s: not a GUID" % key)
        if key in seen_ids:
            faults.append("%s: EOID twice" % key)
        seen_ids.add(key)
        if not re.fullmatch(r"\d{5}", r["EONID"]) or r["EONID"] in seen_numbers:
            faults.append("%s: EONID %s not five unique digits" % (key, r["EONID"]))
        seen_numbers.add(r["EONID"])
        unit = units.get(r["TerPlace"])
        if unit is None or unit["TerType"] == REGION:
            faults.append("%s: TerPlace %s is not a unit of kinds 1-6" % (key, r["TerPlace"]))
        elif r["TerAddress"] != unit["TerAddress"]:
            faults.append("%s: TerAddress is not its unit's" % key)
        if not re.fullmatch(r"\d{5}", r["PostIndex"] or ""):
            faults.append("%s: PostIndex %r" % (key, r["PostIndex"]))
        if r["StreetType"] is not None and r["StreetType"] not in street_types:
            faults.append("%s: StreetType %r" % (key, r["StreetType"]))
        if r["StreetType"] == 0 and r["StreetName"]:
            faults.append("%s: a street name with street type 0" % key)
        if r["EOType"] not in eo_types:
            faults.append("%s: EOType %r" % (key, r["EOType"]))
        if (r["IsPrison"] == 1) != (r["EOType"] == 35):
            faults.append("%s: IsPrison %r with EOType %r" % (key, r["IsPrison"], r["EOType"]))
    order = [(r["TerPlace"], sort_key(r["EOName"])) for r in rows]
    if order != sorted(order):
        faults.append("schools are not in TerPlace, EOName order")
    return faults
