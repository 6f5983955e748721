"""Splitting a written address ("вул. Херсонська, 1/90") into the program's street type,
street name and house number.

The program knows fourteen street types. Kinds it has no type for (embankment, highway,
road, alley, entry, square garden, park) are stored the way the program's own sample row
stores "Євпаторійське шосе": as a street (type 1) whose name carries the kind's word.
A street written without any kind gets no type at all (Null): nothing says which it is.
"""

import re

STREET = 1

# (written forms, street type, the kind's word when the program has no type for it)
_KINDS = [
    (["вул.", "вулиця", "ул.", "вул"], 1, None),
    (["б-р", "бул.", "бульв.", "бульвар"], 2, None),
    (["пл.", "площа"], 3, None),
    (["пров.", "провулок", "пер."], 4, None),
    (["просп.", "пр-т", "пр.", "проспект"], 5, None),
    (["кв.", "квартал"], 6, None),
    (["майдан"], 7, None),
    (["мрн.", "мкр.", "мкрн.", "мікрорайон"], 8, None),
    (["туп.", "тупик"], 9, None),
    (["проїзд"], 11, None),
    (["узвіз"], 12, None),
    (["наб.", "набережна"], STREET, "набережна"),
    (["шосе"], STREET, "шосе"),
    (["дорога"], STREET, "дорога"),
    (["ал.", "алея"], STREET, "алея"),
    (["в-д", "в'їзд"], STREET, "в'їзд"),
    (["сквер"], STREET, "сквер"),
    (["гідропарк"], STREET, "гідропарк"),
    (["парк"], STREET, "парк"),
    (["сад"], STREET, "сад"),
]

# Settlement words that some addresses put before the street; they are not part of it.
_PLACE_PREFIX = re.compile(r"^(с-ще|х\.|с\.|смт)\s*", re.I)

_FORMS = sorted(((form, t, word) for forms, t, word in _KINDS for form in forms),
                key=lambda k: -len(k[0]))

# Street names that say there is none.
_NO_NAME = {"", "без назви", "немає", "нема"}
_DISTRICT = re.compile(r"(\sрайон|\sр-н)$", re.I)
_NO_HOUSE = re.compile(r"^(б/н|без номера|номера немає|немає|нема|-+)$", re.I)


def _strip_kind(text):
    """Takes one written kind off the front of the text: (kind, rest) or (None, text)."""
    low = text.lower()
    for form, t, word in _FORMS:
        if low.startswith(form):
            rest = text[len(form):]
            if form[-1] != "." and rest[:1] not in ("", " "):
                continue  # "сад" in "Садова", "пр." only with its dot
            return (t, word), rest.strip()
    return None, text


def _clean_name(text):
    # A trailing dot may close an initial ("Шевченка Т.Г."); a leading one is a slip.
    text = re.sub(r"\s+", " ", text).strip(" ,-").lstrip(".").strip()
    return "" if text.lower() in _NO_NAME or _NO_HOUSE.match(text) else text


def _adjectival(name):
    return " " not in name and re.search(r"(ий|ій|а|я|е|є)$", name) is not None


def street(text):
    """(street type or None, street name) of the street part of an address.

    Type 0 with an empty name when the text names no street."""
    text = text.strip()
    if _PLACE_PREFIX.match(text):
        # "с-ще Інженерне" names the settlement, not a street; "с-ще вул. ..." has one.
        text = _PLACE_PREFIX.sub("", text)
        if _strip_kind(text)[0] is None:
            return 0, ""
    kind = None
    while True:
        found, rest = _strip_kind(text)
        if found is None or not rest:
            break  # a kind's word alone ("Набережна") is the name itself
        # A second kind after the first ("ал. вул.Лисенка", "вул. пр. Яворницького") is the
        # one that was meant: the register puts its default kind in front of the written one.
        kind = found
        text = rest
    # A kind word written after the name ("Люстдорфська дорога", "Кловський узвіз").
    m = re.match(r"^(.*\S)\s+(\S+)$", text)
    if m:
        tail, _ = _strip_kind(m.group(2))
        if tail is not None and _clean_name(m.group(1)):
            if kind is None or kind[0] == tail[0]:
                kind, text = tail, m.group(1)
    name = _clean_name(text)
    if not name:
        return 0, ""
    if kind is None:
        return None, name
    stype, word = kind
    if word is not None:
        # "наб. Набережна", "сад Садова": the kind only repeats the name.
        if not name.lower().startswith(word[:3].lower()):
            name = name + " " + word if _adjectival(name) else word + " " + name
    return stype, name


_HOUSE_START = re.compile(r"^(№\s*|буд\.?\s*)?\d")
_HOUSE_EXTRA = re.compile(r"^(\d+\s*[а-яіїєa-z]?|[а-яіїєa-z]|корп\.?\s*\S+|корпус\s*\S+|кор\.\s*\S+"
                          r"|літ\.?\s*\S+|літера\s*\S+)$", re.I)


def _clean_house(text):
    text = re.sub(r"^(№|буд\.?)\s*", "", text.strip(), flags=re.I)
    text = text.replace('"', "").replace("(", "").replace(")", "")
    text = re.sub(r"\s*([-/])\s*", r"\1", text)
    text = re.sub(r"\s+", " ", text).strip(" .,")
    return "" if _NO_HOUSE.match(text) else text


def split_address(text, width=15):
    """(street type or None, street name, house, shortened) of a register address.

    The register writes "<kind> <street>, <house>[, more]"; a few rows carry the district or
    the settlement, a second house, a building or an office after it, or the postal code."""
    first, *others = [p.strip() for p in text.split(",")]
    others = [p for p in others if p]
    house_at = next((i for i, p in enumerate(others) if _HOUSE_START.match(p)), None)
    street_parts = [p for p in [first] + others[:house_at] if p]
    # Of several parts before the house, the street is the last one with a kind (a part
    # that names the city district is not a street), else the last part.
    street_text = ""
    for p in street_parts:
        kind, rest = _strip_kind(p)
        if kind is not None and _clean_name(rest) and not _DISTRICT.search(p):
            street_text = p
    if not street_text and street_parts and not _DISTRICT.search(street_parts[-1]):
        street_text = street_parts[-1]
        kind, rest = _strip_kind(first)
        if kind is not None and _DISTRICT.search(first) and _strip_kind(street_text)[0] is None:
            # "вул. Приморський район, Катерининська": the kind belongs to the street.
            street_text = first[:len(first) - len(rest)].strip() + " " + street_text
    parts = [first] + others
    if house_at is not None:
        house_at += 1
    house = ""
    if house_at is not None:
        pieces = [_clean_house(parts[house_at])]
        for p in parts[house_at + 1:]:
            if re.fullmatch(r"\d{5}", p) or not _HOUSE_EXTRA.match(p):
                break
            p = _clean_house(p)
            if re.fullmatch(r"[а-яіїєa-z]", p, re.I):
                pieces[-1] += p  # "11, а" is house 11а
            elif p:
                pieces.append(p)
        house = ", ".join(x for x in pieces if x)
    elif street_text:
        # No comma: the number may be written straight after the street.
        m = re.match(r"^(.*?[^\d\s/-])\s*(\d+(?:\s*[-/]\s*\w+|\s*[а-яіїє])?)$", street_text, re.I)
        if m and _clean_name(_strip_kind(m.group(1))[1]):
            street_text, house = m.group(1), _clean_house(m.group(2))
    stype, name = street(street_text) if street_text else (0, "")
    shortened = False
    if len(house) > width:
        house, shortened = house.split(",")[0].strip(), True
        if len(house) > width:
            house = house[:width]
    return stype, name, house, shortened
