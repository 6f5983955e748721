"""Tidying the register's school names into the form people write and search them in.

The register is typed by hand in many offices: quotes left open or closed twice, Latin
letters that look like Cyrillic ones inside Cyrillic words ("Cередня" with a Latin C, which
the picker's filter "Середня" does not find), the number sign written both "№8" and "№ 8",
and some names copied in capitals. Each mend returns what it changed, so the build can
count it.
"""

import re

CYRILLIC = "А-Яа-яЄєІіЇїҐґ"
_LATIN_TO_CYRILLIC = str.maketrans("ABCEHIKMOPTXaceiopxy", "АВСЕНІКМОРТХасеіорху")
_CYRILLIC_TO_LATIN = str.maketrans("АВСЕНІКМОРТХасеіорху", "ABCEHIKMOPTXaceiopxy")
_WORD = re.compile(r"[A-Za-z%s]+" % CYRILLIC)
_HAS_CYRILLIC = re.compile(r"[%s]" % CYRILLIC)
_HAS_LATIN = re.compile(r"[A-Za-z]")

# Every kind of quote mark the register uses; all are written as the plain one.
_QUOTES = re.compile(r"[«»“”„‟]|''")


def mixed_script_words(text):
    """The words that mix Latin and Cyrillic letters."""
    return [w for w in _WORD.findall(text) if _HAS_CYRILLIC.search(w) and _HAS_LATIN.search(w)]


def mend_scripts(name):
    """A word of both scripts is written in the one most of its letters belong to."""
    name = re.sub(r"(?<![A-Za-z%s])([IІ]{1,3})(?=[cс][тt])" % CYRILLIC, r"\1 ", name)  # "IIIcт."
    def mend(m):
        word = m.group(0)
        if not (_HAS_CYRILLIC.search(word) and _HAS_LATIN.search(word)):
            return word
        latin = len(_HAS_LATIN.findall(word))
        if latin * 2 <= len(word):
            return word.translate(_LATIN_TO_CYRILLIC)
        return word.translate(_CYRILLIC_TO_LATIN)
    return _WORD.sub(mend, name)


# Stages written in Latin capitals ("I-III ступенів") or in small letters ("і-ііі").
_STAGES = re.compile(r"(?<![A-Za-z%s])([IІiі]{1,3})(\s*-\s*)?([IІiі]{1,3})?(?=\s*(ступ|ст\.|ст\b))"
                     % CYRILLIC)


def mend_stages(name):
    """Stages are Roman numerals in Cyrillic capitals, as most of the register writes them."""
    def up(m):
        return "".join(p.translate(_LATIN_TO_CYRILLIC).upper() if i != 1 else p
                       for i, p in enumerate(m.groups()[:3]) if p is not None)
    return _STAGES.sub(up, name)


def mend_number_sign(name):
    """"№8" and "№ 8" are both in the register; Ukrainian typesetting writes "№ 8"."""
    return re.sub(r"№\s*(?=\d)", "№ ", name)


def _quote_role(text, i, depth):
    before = text[i - 1] if i > 0 else " "
    after = text[i + 1] if i + 1 < len(text) else " "
    opens = before.isspace() or before in "(:-–\"" or i == 0
    closes = not before.isspace() and (after.isspace() or after in ".,;:)-–\"" or
                                       i + 1 == len(text))
    if opens and not closes:
        return "close" if depth and before.isspace() and after.isspace() else "open"
    if closes and not opens:
        return "close" if depth else "stray"
    # Between two letters ("ступенів"МОНАСТИРИЩЕНСЬКОЇ) or two spaces: a closer only when
    # one is open.
    if depth:
        return "close"
    return "open" if before.isspace() and after.isalnum() else "stray"


def balance_quotes(name):
    """Plain quotes only, every one closed: a stray closer is dropped, and a quote left open
    is closed where the last quote nested in it closes ("школа "Світоч" Василівської" was
    meant as "школа "Світоч"" Василівської"), else at the end of the name."""
    text = _QUOTES.sub('"', name)
    out = []
    stack = []       # positions in out of the open quotes
    closed_at = []   # (position in out after a closer, position of its opener)
    skip_space = False  # blanks just inside an opening quote (" Медвежанська) are dropped
    for i, ch in enumerate(text):
        if ch != '"':
            if not (skip_space and ch.isspace()):
                out.append(ch)
                skip_space = False
            continue
        skip_space = False
        role = _quote_role(text, i, len(stack))
        if role == "open":
            stack.append(len(out))
            out.append('"')
            skip_space = True
        elif role == "close":
            opener = stack.pop()
            while out and out[-1].isspace() and len(out) - 1 > opener:
                out.pop()  # and just inside a closing one (типу ")
            out.append('"')
            closed_at.append((len(out), opener))
        elif out and not out[-1].isspace() and i + 1 < len(text) and not text[i + 1].isspace():
            out.append(" ")  # a stray quote between two words still parts them
    while stack:
        opener = stack.pop()
        nested = [end for end, start in closed_at if start > opener]
        if nested:
            at = max(nested)
            out.insert(at, '"')
            if at + 1 < len(out) and out[at + 1].isalnum():
                out.insert(at + 1, " ")  # "Гармонія"Приазовської
            closed_at = [(e + (e >= at), s + (s >= at)) for e, s in closed_at]
            closed_at.append((at + 1, opener))
        else:
            end = len(out)
            while end and out[end - 1] in " .":
                end -= 1
            out.insert(end, '"')
    return re.sub(r"\s+", " ", "".join(out)).strip()


def quotes_balanced(text):
    return text.count('"') % 2 == 0 and not _QUOTES.search(text)


# Words that stay in capitals when a shouted name is written in ordinary case.
_ABBREVIATIONS = {"ЗОШ", "НВК", "ДНЗ", "ЗНЗ", "ЗЗСО", "ЗДО", "ЗПСО", "НВО", "КЗ", "КУ", "ОТГ",
                  "ПВНЗ", "ВНЗ", "ДЮСШ", "МАН", "ЗНЗ", "ЦДЮТ", "СЗШ", "СЗОШ", "ЗСО", "КЗО",
                  "НУШ", "ІТ", "ТОВ", "ПП", "ДП", "РДА", "ДА", "ОДА", "ЮНЕСКО", "США"}
# Words that keep their capital in running text: place adjectives ("Вінницької міської
# ради") and the words after "імені" (a person's name); the councils' kind words and the
# languages are common words.
_COMMON_ADJECTIVES = re.compile(
    r"^(міськ|сільськ|селищн|районн|обласн|англійськ|німецьк|французьк|польськ|російськ|"
    r"іспанськ|угорськ|румунськ|болгарськ|грецьк|кримськотатарськ|словацьк|італійськ|"
    r"китайськ|єврейськ|українськ|козацьк|військов|спортивн|фізико|математичн|природнич|гуманітарн|"
    r"художньо|естетичн|технічн|громадськ|державн|приватн|комунальн|християнськ)", re.I)
_PLACE_ADJECTIVE = re.compile(r"(ськ|цьк|зьк)(ий|а|е|ої|ого|ому|ій|их|ої)$", re.I)


def shouting(name):
    letters = [c for c in name if c.isalpha()]
    upper = sum(c.isupper() for c in letters)
    return len(letters) >= 20 and upper >= 0.8 * len(letters)


def _ordinary_word(word, capital_here):
    if word in _ABBREVIATIONS or re.fullmatch(r"[ІIVХ]+", word):
        return word
    if re.fullmatch(r"([А-ЯЄІЇҐ]\.)+", word):
        return word  # initials
    lower = word.lower()
    m = re.fullmatch(r"(м\.|с\.|смт\.?)(\S+)", lower)
    if m:
        return m.group(1) + m.group(2)[:1].upper() + m.group(2)[1:]  # "С.СЕРДЮКІВКА"
    if capital_here or (_PLACE_ADJECTIVE.search(lower) and not _COMMON_ADJECTIVES.match(lower)):
        return lower[:1].upper() + lower[1:]
    return lower


# After "імені" the person's name keeps its capitals; titles before it lengthen it.
_TITLES = re.compile(r"^(героя|героїв|радянського|союзу|україни|академіка|професора|святого|"
                     r"святої|князя|гетьмана|поета|генерала|двічі)$")


def ordinary_case(name):
    """A name shouted in capitals in the register's ordinary case: a capital at the start,
    after an opening quote, for place adjectives, for a settlement after "с."/"м." and for
    the person's name after "імені"; the usual abbreviations and Roman numerals stay."""
    out = []
    first = True
    capitals_ahead = 0  # words still to keep a capital (a name after "імені", "с.")
    for token in re.split(r"(\s+)", name):
        if not token or token.isspace() or not any(c.isalpha() for c in token):
            out.append(token)
            continue
        lead = re.match(r"^[\"(]*", token).group(0)
        core = token[len(lead):]
        trail = re.search(r"[\".,;:)!]*$", core).group(0)
        core = core[:len(core) - len(trail)]
        if re.fullmatch(r"[ІIVХ]+(-[ІIVХ]+)*", core):
            out.append(token)
            first = False
            continue
        capital = first or capitals_ahead > 0 or '"' in lead
        parts = re.split(r"([-–])", core)
        words = [p if k % 2 or not p else _ordinary_word(p, capital and k == 0)
                 for k, p in enumerate(parts)]
        out.append(lead + "".join(words) + trail)
        first = False
        low = (core + trail).lower().rstrip('",;:)!')
        if low in ("імені", "ім.", "ім"):
            capitals_ahead = 2
        elif low in ("с.", "м.", "смт"):
            capitals_ahead = 1
        elif capitals_ahead:
            capitals_ahead = capitals_ahead if _TITLES.match(low) else capitals_ahead - 1
    return "".join(out)


def tidy(name):
    """(tidy name, set of the mends made)."""
    done = set()
    steps = [("look-alike Latin letters", mend_scripts),
             ("stages in Cyrillic capitals", mend_stages),
             ("number sign with a space", mend_number_sign),
             ("quotes", balance_quotes)]
    if shouting(name):
        steps.append(("capitals", ordinary_case))
    for what, step in steps:
        mended = step(name)
        if mended != name:
            done.add(what)
            name = mended
    return name, done
