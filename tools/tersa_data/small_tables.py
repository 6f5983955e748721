"""The short vocabulary tables: every row as the program ships it.

Each table is (file stem, key field, fields, rows); rows are tuples in field order and in
stored order. Texts are the program's own and stay exactly as written here, including the
trailing spaces of six street-type short forms and the double space of condition 9.
"""

from .tsv import I, S, B

PAGES = "@pages/%s.html"

PROCESS = ("process", "PageTag",
           [I("PageTag"), S("ParentTag", 20), S("PageName", 50), S("PageDesc", 255),
            I("ImageIdx"), B("RTF")],
           [(100, "0", "СТАРТ", "", 0, PAGES % "step100"),
            (110, "0", "Вітання", "", 1, PAGES % "step110"),
            (120, "0", "Перелік необхідних документів", "", 2, PAGES % "step120"),
            (200, "0", "Основні реєстраційні дані", "", 3, ""),
            (210, "0", "Адресна та інша інформація", "", 4, ""),
            (220, "0", "Застереження", "", 9, PAGES % "step220"),
            (230, "0", "Вибір предметів", "", 5, ""),
            (300, "0", "Друк реєстраційних документів", "", 6, PAGES % "step300"),
            (310, "0", "Формування комплекту реєстраційних документів", "", 7,
             PAGES % "step310"),
            (900, "0", "ФІНІШ", "", 8, PAGES % "step900")])

TERSA_STATE = ("tersastate", "PageTag",
               [I("PageTag"), S("RecName", 50), S("RecDesc", 255), B("RTF")],
               [(999, "", "", PAGES % "tersastate")])

# RegID, RegName, RCID. The centre numbers are those of regcenters.tsv.
REGIONS = ("regions", "RegID",
           [S("RegID", 2), S("RegName", 50), I("RCID")],
           [("01", "Автономна Республіка Крим", 9),
            ("05", "Вінницька область", 5),
            ("07", "Волинська область", 2),
            ("12", "Дніпропетровська область", 6),
            ("14", "Донецька область", 3),
            ("18", "Житомирська область", 5),
            ("21", "Закарпатська область", 7),
            ("23", "Запорізька область", 6),
            ("26", "Івано-Франківська область", 7),
            ("32", "Київська область", 1),
            ("35", "Кіровоградська область", 8),
            ("44", "Луганська область", 3),
            ("46", "Львівська область", 2),
            ("48", "Миколаївська область", 8),
            ("51", "Одеська область", 8),
            ("53", "Полтавська область", 4),
            ("56", "Рівненська область", 2),
            ("59", "Сумська область", 4),
            ("61", "Тернопільська область", 7),
            ("63", "Харківська область", 4),
            ("65", "Херсонська область", 9),
            ("68", "Хмельницька область", 5),
            ("71", "Черкаська область", 1),
            ("73", "Чернівецька область", 7),
            ("74", "Чернігівська область", 1),
            ("80", "м.Київ", 1),
            ("85", "м.Севастополь", 9)])

_TRANSLATION = " державною мовою, засвідчений в установленому законодавством порядку"

DOC_TYPES = ("doctypes", "DocTypeID",
             [I("DocTypeID"), S("DocTypeName", 50), S("DocTypeShort", 20),
              S("DocTypeOther", 50), S("DocTypeTranslate", 150)],
             [(1, "паспорт", "паспорт", "Копія паспорта",
               "Переклад паспорта" + _TRANSLATION),
              (2, "свідоцтво про народження", "свідоцтво", "Копія свідоцтва про народження",
               "Переклад свідоцтва про народження" + _TRANSLATION),
              (3, "інший паспортний документ", "інше", "Копія паспортного документа",
               "Переклад паспортного документа" + _TRANSLATION)])

# The address text writes StTypeShort, a space, then the street: the six forms that end in a
# space therefore stand two spaces before the street name, as the printed cards always had.
STREET_TYPES = ("streettypes", "StTypeID",
                [I("StTypeID"), S("StTypeName", 20), S("StTypeShort", 20)],
                [(1, "вулиця", "вул."),
                 (2, "бульвар", "бульвар "),
                 (3, "площа", "площа "),
                 (4, "провулок", "пров."),
                 (5, "проспект", "проспект "),
                 (6, "квартал", "квартал "),
                 (7, "майдан", "майдан "),
                 (8, "мікрорайон", "мікрорайон "),
                 (9, "тупик", "туп."),
                 (10, "дільниця", "дільниця"),
                 (11, "проїзд", "проїзд"),
                 (12, "узвіз", "узвіз"),
                 (13, "містечко", "містечко"),
                 (0, "<відсутня>", "")])

_MAIN = "Основна сесія тестування"

REG_TYPES = ("regtypes", "RegTypeID",
             [I("RegTypeID"), S("RegTypeName", 150), S("RegTypeShort", 150),
              S("RegTypeDesc", 255), I("MajorSession"), S("SessionName", 150),
              I("IsPrison"), I("SelectObject"), I("HaveDoc")],
             [(101, "Випускник загальноосвітнього навчального закладу 2013 року",
               "Випускник цього року (ЗНЗ)",
               "Загальноосвітній навчальний заклад (школа, ліцей, гімназія, колегіум тощо)",
               1, _MAIN, 0, 1, 0),
              (102, "Випускник професійно-технічного навчального закладу 2013 року",
               "Випускник цього року (ПТНЗ)",
               "Професійно-технічний навчальний заклад (професійний ліцей, центр "
               "професійно-технічної освіти, вище професійне училище тощо)",
               1, _MAIN, 0, 0, 0),
              (103, "Випускник вищого навчального закладу І-ІІ рівнів акредитації 2013 року",
               "Випускник цього року (навч. заклад I-II р. акр.)",
               "Вищий навчальний заклад І-ІІ рівнів акредитації (коледж, технікум тощо)",
               1, _MAIN, 0, 0, 0),
              (104, "Установа виконання покарань", "Установа виконання покарань", "",
               2, "Додаткова сесія", 1, 1, 1),
              (109, "Випускник минулих років", "Випускник минулих років",
               "Випускник навчального закладу минулих років", 1, _MAIN, 0, 0, 1)])

UMOVI = ("umovi", "UMID",
         [I("UMID"), S("Desc", 150)],
         [(0, "Не потребую особливих (специфічних) умов"),
          (1, "В аудиторії на першому поверсі"),
          (2, "В аудиторії із сурдоперекладачем"),
          (9, "Потребую  особливих (специфічних) умов")])

# SubjID, SubjName, SubjNameR, CanSelectLang; LangID and Checked are stored 0, PayType 2.
_SUBJECTS = [(1, "Українська мова і література", "української мови і літератури", 0),
             (2, "Історія України", "історії України", 1),
             (3, "Математика", "математики", 1),
             (4, "Всесвітня історія", "всесвітньої історії", 1),
             (5, "Фізика", "фізики", 1),
             (6, "Хімія", "хімії", 1),
             (7, "Біологія", "біології", 1),
             (8, "Географія", "географії", 1),
             (12, "Англійська мова", "англійської мови", 0),
             (13, "Французька мова", "французької мови", 0),
             (14, "Німецька мова", "німецької мови", 0),
             (15, "Іспанська мова", "іспанської мови", 0),
             (16, "Російська мова", "російської мови", 0),
             (17, "Світова література", "світової літератури", 1)]

SUBJECTS = ("subjects", "SubjID",
            [I("SubjID"), S("SubjName", 50), S("SubjNameR", 50), I("LangID"),
             I("Checked"), I("PayType"), I("CanSelectLang")],
            [(sid, name, gen, 0, 0, 2, sel) for sid, name, gen, sel in _SUBJECTS])

# LangID, test-language name, booklet-language name, instrumental case, abbreviation.
_LANGS = [(1, "українська", "<<перекладу не потребую>>", "українською", "укр"),
          (2, "російська", "російська", "російською", "рос"),
          (3, "угорська", "угорська", "угорською", "угор"),
          (4, "молдовська", "молдовська", "молдовською", "молд"),
          (5, "кримськотатарська", "кримськотатарська", "кримськотатарською", "крт"),
          (6, "польська", "польська", "польською", "пол"),
          (7, "румунська", "румунська", "румунською", "рум")]


def _lang_fields(width):
    return [I("LangID"), S("LangName", width), S("LangOru", 20), S("LangShort", 20)]


LANGS = ("langs", "LangID", _lang_fields(40),
         [(i, name, oru, short) for i, name, _, oru, short in _LANGS])
# World literature is tested in Ukrainian or Russian only: rows 1 and 2 of the test languages.
LANGS_LITW = ("langslitw", "LangID", _lang_fields(40), LANGS[3][:2])
STUDY_LANGS = ("studylangs", "LangID", _lang_fields(50),
               [(i, name, oru, short) for i, _, name, oru, short in _LANGS])


def _subject_language_pairs():
    """Every subject with each language it can be tested in, by subject then language;
    the pair code is the row's position. Language 0 means "no language chosen"."""
    pairs = [(1, 0)]
    pairs += [(s, lang) for s in range(2, 9) for lang in range(0, 8)]
    pairs += [(s, 0) for s in (12, 13, 14, 15, 16)]
    pairs += [(17, 0), (17, 1), (17, 2)]
    return [("%02d" % (n + 1), s, lang) for n, (s, lang) in enumerate(pairs)]


SUBJ_LANG_TRANS = ("subjlangtrans", "SLID",
                   [S("SLID", 2), I("SubjID"), I("LangID")],
                   _subject_language_pairs())

EO_TYPES = ("eotypes", "EOTypeID",
            [I("EOTypeID"), S("EOTypeName", 100), I("EOClass"), S("EOTypeShort", 50)],
            [(1, "середня загальноосвітня школа", 1, "ЗОШ"),
             (2, "середня загальноосвітня школа-інтернат", 1, "ЗОШ-інтернат"),
             (3, "спеціалізована школа", 1, "спеціалізована ЗОШ"),
             (4, "спеціалізована школа-інтернат", 1, "спеціалізована ЗОШ-інтернат"),
             (5, "спеціальна загальноосвітня школа", 1, "спеціальна ЗОШ"),
             (6, "спеціальна загальноосвітня школа-інтернат", 1, "спеціальна ЗОШ-інтернат"),
             (7, "загальноосвітня санаторна школа", 1, "санаторна ЗОШ"),
             (8, "гімназія", 1, "гімназія"),
             (9, "ліцей", 1, "ліцей"),
             (10, "колегіум", 1, "колегіум"),
             (11, "навчально-виховний комплекс", 1, "НВК"),
             (12, "школа соціальної реабілітації", 1, "школа соц. реабілітації"),
             (13, "вечірня (змінна) школа", 1, "вечірня школа"),
             (15, "колеж", 1, "колеж"),
             (35, "Пеніціарна установа", 4, "турма")])

ALL = [PROCESS, TERSA_STATE, REGIONS, DOC_TYPES, STREET_TYPES, REG_TYPES, UMOVI, SUBJECTS,
       LANGS, LANGS_LITW, STUDY_LANGS, SUBJ_LANG_TRANS, EO_TYPES]


def as_dicts(table):
    """Rows of a (stem, key, fields, rows) table as dicts by field name."""
    _, _, fields, rows = table
    names = [f.name for f in fields]
    out = []
    for r in rows:
        if len(r) != len(names):
            raise ValueError("%s: row %r has %d values for %d fields"
                             % (table[0], r, len(r), len(names)))
        out.append(dict(zip(names, r)))
    return out
