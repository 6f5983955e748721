"""The nine regional centres: placeholder rows of the right structure.

The real names, addresses, telephones and staff of the centres are supplied by the
operator; these rows only stand in for them, and say so: generic names, a post-office box,
telephone numbers of the city's code made of zeros, web and mail addresses under the
reserved domain "example", and a person named "Прізвище Ім'я По батькові". The postal code
is a real code of the centre's city: the one most of the city's schools use. The school
register has no school in Donetsk (the city has been out of Ukraine's control since 2014), so
Donetsk takes 83000, the first code of the city's range 83000-83497.
"""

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
