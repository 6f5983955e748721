"""What a school's own texts say about where it stands and whom it teaches.

The register codes most schools with a unit of the classifier, but some codes no longer
exist (a town moved from a district's list to the region's, a settlement to another
council), and in the cities divided into districts most schools carry the city's code.
The register then still says where the school is in words: its name begins with the
settlement's adjective ("Гадяцька ... школа" stands in Гадяч), its address or name may name
the city district ("Приморський район", "Київського району м. Харкова").
"""

import re

from .koatuu import CITY, CITY_DISTRICT, SETTLEMENT, URBAN, VILLAGE

SETTLEMENT_KINDS = (CITY, URBAN, VILLAGE, SETTLEMENT)

# The adjective a name is built on, in the nominative ("Гадяцька", "Чуднівський", "Гірське").
_ADJECTIVE = re.compile(r"^([А-ЯЄІЇҐ][А-ЯЄІЇҐа-яєіїґ'’-]*?)(ськ|цьк|зьк)(а|ий|е)$")
_ADJECTIVE_END = re.compile(r"(ськ|цьк|зьк)(ий|а|е)?$")
_WORDS = re.compile(r"[А-ЯЄІЇҐа-яєіїґ'’-]+")


def named_adjective(school_name):
    """The stem of the first settlement adjective of a school's name, or None:
    "гадя" for "Гадяцька ...", "щастин" for "Щастинська ...", "новгород-сівер" for
    "Новгород-Сіверська ..."."""
    for word in _WORDS.findall(school_name.replace("«", " ").replace('"', " ")):
        m = _ADJECTIVE.match(word)
        if m:
            return m.group(1).lower().replace("’", "'")
    return None


def _name_core(unit_name):
    """A settlement's name as its adjective begins: "гадяч", "голопристань" (Гола Пристань),
    "миронів" (Миронівський), "гір" (Гірське)."""
    name = re.sub(r"^(м\.|смт |с\.|с-ще )", "", unit_name).lower()
    words = name.split()
    if len(words) == 2:
        name = re.sub(r"[аеиіоуяєї]$", "", words[0]) + "о" + words[1]
    return _ADJECTIVE_END.sub("", name)


def adjective_fits(stem, unit_name):
    """Whether an adjective's stem is built on a settlement's name; the ending of a name
    changes before the suffix (Гадяч - Гадяцька, Щастя - Щастинська, Золоте - Золотівська)."""
    core = _name_core(unit_name)
    common = 0
    for a, b in zip(stem, core):
        if a != b:
            break
        common += 1
    return common >= 3 and common >= len(stem) - 2 and common >= len(core) - 3


def settlement_by_name(school_name, code, units_of_region):
    """The one settlement of the region that the school's name is built on, looked for
    first among the units that share the code's district or city, then among the region's
    cities, its cities and towns, and all its settlements. None when no single one fits."""
    stem = named_adjective(school_name)
    if stem is None:
        return None
    fits = [u for u in units_of_region
            if u.kind in SETTLEMENT_KINDS and adjective_fits(stem, u.base_name)]
    near = [u for u in fits if u.ter_id[:5] == code[:5]]
    cities = [u for u in fits if u.kind == CITY]
    towns = [u for u in fits if u.kind in (CITY, URBAN)]
    for group in (near, cities, towns, fits):
        if len(group) == 1:
            return group[0]
    return None


_DISTRICT_NAMED = re.compile(r"([А-ЯЄІЇҐ][а-яєіїґ'’-]+?)(ський|цький|ського|цького)\s+(район|р-н)")


def city_district_named(texts, city, districts):
    """The city district of a divided city that an address or a name names
    ("вул. Приморський район, Катерининська", "... Київського району м. Харкова")."""
    for text in texts:
        for m in _DISTRICT_NAMED.finditer(text):
            stem = m.group(1).lower()
            found = [d for d in districts
                     if d.parent == city and d.kind == CITY_DISTRICT
                     and d.base_name.lower().startswith(stem)]
            if len(found) == 1:
                return found[0]
    return None


# Stage I only: the register's level "I", or a name that says first stage only (the name is
# the school's own word where the level field disagrees: "Широкодолинська загальноосвітня
# школа І ступеня" is filed as I-III). A name that joins a first-stage school with a
# gymnasium, lyceum or collegium (which teach the upper stages) is a school with leavers.
_UPPER_STAGE = re.compile(r"гімназ|ліцей|колегі|(І|I)(І|I)", re.I)
_FIRST_STAGE_NAME = re.compile(r"(?<![ІI-])(І|I)\s*(ступеня|ст\.)|початкова школа", re.I)


def primary_only(level, name):
    if _UPPER_STAGE.search(name):
        return False
    return level == "I" or _FIRST_STAGE_NAME.search(name) is not None
