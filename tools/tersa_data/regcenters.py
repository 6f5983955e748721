"""The nine regional centres: placeholder rows of the right structure.

The real names, addresses, telephones and staff of the centres are supplied by the
operator; these rows only stand in for them, and say so: generic names, a post-office box,
telephone numbers of the city's code made of zeros, web and mail addresses under the
reserved domain "example", and a person named "Прізвище Ім'я По батькові". The postal code
is a real code of the centre's city: the one most of the city's schools use. The school
register has no school in Donetsk (the city has been out of Ukraine's control since 2014), so
Donetsk takes 83000, the first code of the city's range 83000-83497.
"""

import re

from .tsv import I, S

FIELDS = [I("RCID"), S("RCName", 255), S("RCNameR", 255), S("RCShort", 50), S("RCShortR", 50),
          S("PostIndex", 5), S("PlaceAddress", 255), S("TerAddress", 255), S("WebSite", 100),
          S("EMail", 50), S("Phone", 50), S("RFIO", 150), S("RPhones", 50), S("Boss", 150),
          S("BossD", 150)]

COMMENTS = [
    "PLACEHOLDER DATA. The nine regional centres below are stand-ins of the right structure,",
    "not real centres: names, post-office boxes, telephones (zeros after the city code),",
    "web and e-mail addresses (reserved domain .example) and person names are made up.",
    "Replace every row with the centre's real details before the program is issued.",
]

# RCID, city TerID, adjective (masculine nominative), its genitive, host name, phone code.
CENTRES = [
    (1, "8000000000", "Київський", "Київського", "kyiv", "044"),
    (2, "4610100000", "Львівський", "Львівського", "lviv", "032"),
    (3, "1410100000", "Донецький", "Донецького", "donetsk", "062"),
    (4, "6310100000", "Харківський", "Харківського", "kharkiv", "057"),
    (5, "0510100000", "Вінницький", "Вінницького", "vinnytsia", "0432"),
    (6, "1210100000", "Дніпропетровський", "Дніпропетровського", "dnipropetrovsk", "056"),
    (7, "2610100000", "Івано-Франківський", "Івано-Франківського", "ivano-frankivsk", "0342"),
    (8, "5110100000", "Одеський", "Одеського", "odesa", "048"),
    (9, "0110100000", "Сімферопольський", "Сімферопольського", "simferopol", "0652"),
]

CITY_CODES_WITHOUT_SCHOOLS = {"1410100000": "83000"}

PERSON = "Прізвище Ім'я По батькові"
PERSON_DATIVE = "Прізвищу Імені По батькові"


def operators_own(path):
    """True when the file holds centres an operator put in: a rerun must not write the
    stand-ins over them."""
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except FileNotFoundError:
        return False
    return COMMENTS[0] not in text and ".example" not in text


def _phone(code, last):
    rest = 10 - len(code)  # the national number has ten digits
    digits = "0" * (rest - 1) + str(last)
    groups = [digits[:-4], digits[-4:-2], digits[-2:]]
    return "(%s) %s" % (code, "-".join(g for g in groups if g))


def build(units, schools):
    """schools: the rows of schools.tsv, whose codes give each city's postal code."""
    rows = []
    for rcid, city, adj, adj_gen, host, code in CENTRES:
        codes = {}
        for s in schools:
            place = units[s["TerPlace"]]
            if s["_Source"] != "sample" and not s["_PostIndexDerived"] and \
                    (s["TerPlace"] == city or place.parent == city):
                codes[s["PostIndex"]] = codes.get(s["PostIndex"], 0) + 1
        if not codes and city in CITY_CODES_WITHOUT_SCHOOLS:
            codes[CITY_CODES_WITHOUT_SCHOOLS[city]] = 1
        if not codes:
            raise ValueError("regional centre %d: no postal code known in %s" % (rcid, city))
        post = min(codes.items(), key=lambda kv: (-kv[1], kv[0]))[0]
        rows.append({
            "RCID": rcid,
            "RCName": "%s регіональний центр ТЕРСА" % adj,
            "RCNameR": "%s регіонального центру ТЕРСА" % adj_gen,
            "RCShort": "%s РЦ ТЕРСА" % adj,
            "RCShortR": "%s РЦ ТЕРСА" % adj_gen,
            "PostIndex": post,
            "PlaceAddress": "а/с 1",
            "TerAddress": units[city].address,
            "WebSite": "https://%s.tersa.example" % host,
            "EMail": "info@%s.tersa.example" % host,
            "Phone": _phone(code, 0),
            "RFIO": PERSON,
            "RPhones": _phone(code, 1),
            "Boss": PERSON,
            "BossD": PERSON_DATIVE,
        })
    return rows


# The checks of a regional-centres file as the operator writes it, before the build compiles it
# in. The program reads the file without asking: a missing column leaves the card's addressee
# blank, a repeated RCID hides the later row, a value wider than its field overprints the card
# (or, megabytes long, stalls the preview for minutes). Each fault names the line, the field and
# the rule.

POSTAL_CODE_FIELD = "PostIndex"
_SHOWN = 40  # characters of a faulty value quoted in a message


def _shown(value):
    return repr(value if len(value) <= _SHOWN else value[:_SHOWN] + "…")


_ESCAPE = re.compile(r"\\(.)", re.S)
_ESCAPED = {"t": "\t", "n": "\n", "r": "\r"}


def _unescape(text):
    """The value the program stores for a field's text: \\t, \\n, \\r and \\\\ undone."""
    return _ESCAPE.sub(lambda m: _ESCAPED.get(m.group(1), m.group(1)), text)


_CONTROL = re.compile("[\x00-\x1f\x7f-\x9f\u2028\u2029]")


def _control(text):
    """The first control character of a text (TAB included), or None."""
    m = _CONTROL.search(text)
    return m.group() if m else None


def _decode(name, data):
    """The file's lines as (number, text); faults when it is not UTF-8 text."""
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as e:
        line = data[:e.start].count(b"\n") + 1
        return None, ["%s, line %d: byte 0x%02X is not UTF-8; save the file as UTF-8 like the "
                      "other tables" % (name, line, data[e.start])]
    if text.startswith("\ufeff"):  # an editor's byte-order mark; the program skips it
        text = text[1:]
    lines = []
    for n, line in enumerate(text.split("\n"), 1):
        if line.endswith("\r"):
            line = line[:-1]
        lines.append((n, line))
    faults = []
    for n, line in lines:
        c = _control(line.replace("\t", ""))
        if c is not None:
            faults.append("%s, line %d: control character U+%04X; save the file as UTF-8 text "
                          "like the other tables" % (name, n, ord(c)))
    return lines, faults


def _rows(lines):
    """(header line, header names) and the data lines, as the program reads them: "#" lines and
    blank lines before the header, blank lines after it, are skipped."""
    header, rows = None, []
    for n, line in lines:
        if header is None:
            if line and not line.startswith("#"):
                header = (n, line.split("\t"))
        elif line:
            rows.append((n, line.split("\t")))
    return header, rows


def _check_header(name, header, fields):
    if header is None:
        return ["%s: no header line of field names" % name]
    n, names = header
    known = [f.name for f in fields]
    faults = []
    for col, column in enumerate(names, 1):
        if column not in known:
            faults.append("%s, line %d, column %d %s: not a field of the regional centres "
                          "(the fields are %s)" % (name, n, col, _shown(column), " ".join(known)))
        elif names.index(column) != col - 1:
            faults.append("%s, line %d, field %s: named twice in the header" % (name, n, column))
    for field in known:
        if field not in names:
            faults.append("%s, line %d, field %s: missing from the header; the program reads "
                          "every one of %s" % (name, n, field, " ".join(known)))
    return faults


def _check_value(where, field, value):
    if value is None or not value.strip():
        return "%s: empty; every field of a centre is filled" % where
    c = _control(value)
    if c is not None:
        return "%s: control character U+%04X inside the value (an escaped TAB or line break?)" \
            % (where, ord(c))
    if field.kind == "int":
        if not (value.isascii() and value.isdigit() and len(value) <= 10
                and 0 < int(value) < 2**31):
            return "%s: %s is not a whole number from 1 to %d" % (where, _shown(value), 2**31 - 1)
        return None
    try:
        width = len(value.encode("cp1251"))
    except UnicodeEncodeError as e:
        return "%s: character %r (U+%04X) has no Windows-1251 code, so the card cannot print it" \
            % (where, value[e.start], ord(value[e.start]))
    if width > field.width:
        return "%s: %d bytes in Windows-1251, wider than the field's %d (%s)" \
            % (where, width, field.width, _shown(value))
    if field.name == POSTAL_CODE_FIELD and not (value.isascii() and value.isdigit()
                                                and len(value) == 5):
        return "%s: %s is not a postal code of five digits" % (where, _shown(value))
    return None


def region_centres(name, data):
    """RegID -> (line, RCID) of the regions table, the centres the program looks up."""
    lines, faults = _decode(name, data)
    if faults:
        raise ValueError(faults[0])
    header, rows = _rows(lines)
    if header is None or not {"RegID", "RCID"} <= set(header[1]):
        raise ValueError("%s: no header with RegID and RCID" % name)
    reg, rc = header[1].index("RegID"), header[1].index("RCID")
    return {v[reg]: (n, v[rc]) for n, v in rows if len(v) == len(header[1])}


def check(name, data, regions, regions_name="regions.tsv"):
    """Faults of a regional-centres file (bytes) against the program's fields and the regions
    (as region_centres gives them); an empty list when the program can use it."""
    lines, faults = _decode(name, data)
    if faults or lines is None:
        return faults
    header, rows = _rows(lines)
    faults = _check_header(name, header, FIELDS)
    if header is None:
        return faults
    # The rows are read by the columns the header does name, so one file shows all its faults.
    names = header[1]
    key = FIELDS[0].name
    seen = {}
    for n, values in rows:
        if len(values) != len(names):
            faults.append("%s, line %d: %d values, the header names %d fields"
                          % (name, n, len(values), len(names)))
            continue
        row = {}
        for field in FIELDS:
            if field.name not in names:
                continue
            raw = values[names.index(field.name)]
            value = None if raw == "\\N" else _unescape(raw)
            fault = _check_value("%s, line %d, field %s" % (name, n, field.name), field, value)
            if fault:
                faults.append(fault)
            else:
                row[field.name] = value
        if key in row:
            rcid = int(row[key])
            if rcid in seen:
                faults.append("%s, line %d, field %s: %d is already the key of line %d; each "
                              "centre has its own" % (name, n, key, rcid, seen[rcid]))
            else:
                seen[rcid] = n
    for reg_id, (n, rcid) in sorted(regions.items()):
        if rcid.isdigit() and int(rcid) not in seen:
            faults.append("%s: no centre with %s %s, which %s line %d gives region %s"
                          % (name, key, rcid, regions_name, n, reg_id))
    return faults
