"""Name tidying and settlement matching, on rows as the school register writes them."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from tersa_data import names, placing  # noqa: E402


class TidyNames(unittest.TestCase):
    # (register's name, stored name)
    CASES = [
        # a stray closing quote at the end; the number sign spaced
        ('Загальноосвітня школа І-ІІІ ступенів №20 Вінницької міської ради"',
         "Загальноосвітня школа І-ІІІ ступенів № 20 Вінницької міської ради"),
        # an outer quote left open closes where the nested one closes
        ('Комунальний заклад "Дніпрорудненська спеціалізована школа І-ІІІ ступенів "Світоч" '
         'Василівської районної ради Запорізької області',
         'Комунальний заклад "Дніпрорудненська спеціалізована школа І-ІІІ ступенів "Світоч"" '
         'Василівської районної ради Запорізької області'),
        ('Комунальний заклад "Мелітопольська спеціальна загальноосвітня школа-інтернат '
         '"Гармонія"Запорізької обласної ради',
         'Комунальний заклад "Мелітопольська спеціальна загальноосвітня школа-інтернат '
         '"Гармонія"" Запорізької обласної ради'),
        # blanks inside the quotes dropped
        ('Комунальний заклад " Медвежанська загальноосвітня школа І-ІІІ ступенів "',
         'Комунальний заклад "Медвежанська загальноосвітня школа І-ІІІ ступенів"'),
        # guillemets written as the plain quotes the rest of the register uses
        ("Комунальний заклад «Гуляйпільський колегіум «Лідер» Гуляйпільської міської ради",
         'Комунальний заклад "Гуляйпільський колегіум "Лідер"" Гуляйпільської міської ради'),
        # a Latin C in a Cyrillic word
        ("Cередня загальноосвітня школа № 5", "Середня загальноосвітня школа № 5"),
        ("Пологівська гімназія Пологівcької районної ради",
         "Пологівська гімназія Пологівської районної ради"),
        # stages in Latin letters, in small letters, glued to "ст."
        ("Монастир-Лішнянська середня загальноосвітня школа I-IIIcт.",
         "Монастир-Лішнянська середня загальноосвітня школа І-ІІІ ст."),
        ("навчальний заклад і-ііі ступенів", "навчальний заклад І-ІІІ ступенів"),
        # the conjunction "і" is not a stage
        ("гімназія ім. Кирила і Мефодія", "гімназія ім. Кирила і Мефодія"),
        # shouted names in ordinary case; abbreviations, stages and proper names kept
        ('КОМУНАЛЬНИЙ ЗАКЛАД "НАВЧАЛЬНО - ВИХОВНИЙ КОМПЛЕКС "ПЕРСПЕКТИВА" ТАВРІЙСЬКОЇ '
         "СІЛЬСЬКОЇ РАДИ ОРІХІВСЬКОГО РАЙОНУ ЗАПОРІЗЬКОЇ ОБЛАСТІ",
         'Комунальний заклад "Навчально - виховний комплекс "Перспектива"" Таврійської '
         "сільської ради Оріхівського району Запорізької області"),
        ("ЗАПОРІЗЬКА СПЕЦІАЛІЗОВАНА ШКОЛА І-ІІІ СТУПЕНІВ №40 З ПОГЛИБЛЕНИМ ВИВЧЕННЯМ "
         "АНГЛІЙСЬКОЇ МОВИ ЗАПОРІЗЬКОЇ МІСЬКОЇ РАДИ ЗАПОРІЗЬКОЇ ОБЛАСТІ",
         "Запорізька спеціалізована школа І-ІІІ ступенів № 40 з поглибленим вивченням "
         "англійської мови Запорізької міської ради Запорізької області"),
        ("ЛУЖАНСЬКИЙ ЗАКЛАД ЗАГАЛЬНОЇ СЕРЕДНЬОЇ ОСВІТИ ІМЕНІ ВАСИЛЯ ОРЕЛЕЦЬКОГО",
         "Лужанський заклад загальної середньої освіти імені Василя Орелецького"),
        ("НАВЧАЛЬНО-ВИХОВНИЙ КОМПЛЕКС ЗАГАЛЬНООСВІТНЯ ШКОЛА І-ІІ СТ. - ДОШКІЛЬНИЙ НАВЧАЛЬНИЙ "
         "ЗАКЛАД С. ЧЕРНЯТИН КАЛИНІВСЬКОГО РАЙОНУ ВІННИЦЬКОЇ ОБЛАСТІ",
         "Навчально-виховний комплекс загальноосвітня школа І-ІІ ст. - дошкільний навчальний "
         "заклад с. Чернятин Калинівського району Вінницької області"),
        ("САРНІВСЬКИЙ ЗАКЛАД ЗАГАЛЬНОЇ СЕРЕДНЬОЇ ОСВІТИ І - ІІ СТУПЕНІВ\"МОНАСТИРИЩЕНСЬКОЇ "
         "РАЙОННОЇ РАДИ ЧЕРКАСЬКОЇ ОБЛАСТІ",
         "Сарнівський заклад загальної середньої освіти І - ІІ ступенів Монастирищенської "
         "районної ради Черкаської області"),
        # a name with capitals only in part is not shouting
        ("Загальноосвітня школа І-ІІІ ступенів № 3 ДНЗ", "Загальноосвітня школа І-ІІІ ступенів № 3 ДНЗ"),
    ]

    def test_register_names(self):
        for before, after in self.CASES:
            with self.subTest(before=before):
                tidy, _ = names.tidy(before)
                self.assertEqual(tidy, after)
                self.assertTrue(names.quotes_balanced(tidy))
                self.assertEqual(names.mixed_script_words(tidy), [])
                self.assertEqual(names.tidy(tidy)[0], tidy, "tidying twice changes more")


class SettlementOfName(unittest.TestCase):
    # (stem of the name's adjective, settlement, fits)
    CASES = [
        ("гадя", "м.Гадяч", True),
        ("кремене", "м.Кременець", True),
        ("голопристан", "м.Гола Пристань", True),
        ("новгород-сівер", "м.Новгород-Сіверський", True),
        ("щастин", "м.Щастя", True),
        ("золотів", "м.Золоте", True),
        ("миронів", "смт Миронівський", True),
        ("гадя", "м.Гайсин", False),
        ("тошків", "смт Новотошківське", False),
        ("дубрів", "м.Дубно", False),
    ]

    def test_adjective_fits(self):
        for stem, settlement, fits in self.CASES:
            with self.subTest(stem=stem, settlement=settlement):
                self.assertEqual(placing.adjective_fits(stem, settlement), fits)

    def test_adjective_of_a_name(self):
        self.assertEqual(placing.named_adjective(
            "Гадяцький ліцей І-ІІІ ступенів № 1 імені Олени Пчілки"), "гадя")
        self.assertEqual(placing.named_adjective(
            'Комунальний заклад "Чуднівський ліцей" Чуднівської міської ради'), "чуднів")
        self.assertIsNone(placing.named_adjective("Загальноосвітня школа І-ІІІ ступенів № 5"))

    def test_primary_only(self):
        cases = [("I", "Пісківська загальноосвітня школа І ступеня", True),
                 ("", "Пісківська загальноосвітня школа І ступеня", True),
                 ("I", 'НВК "Загальноосвітня школа І ступеня - гімназія"', False),
                 ("I-III", "Широкодолинська загальноосвітня школа І ступеня", True),
                 ("I-III", "Бережанська загальноосвітня школа І-ІІІ ступенів", False),
                 ("", 'Комунальний заклад "Бутівський ліцей"', False)]
        for level, name, primary in cases:
            with self.subTest(level=level, name=name):
                self.assertEqual(placing.primary_only(level, name), primary)


if __name__ == "__main__":
    unittest.main()
