#include "core/dateformat.h"
#include "core/startrules.h"

#include <gtest/gtest.h>

TEST(StartRules, NoPrinterInstalled)
{
    const QString imageWriter = QStringLiteral("Microsoft Office Document Image Writer");
    const QString xpsWriter = QStringLiteral("Microsoft XPS Document Writer");
    struct Case {
        QStringList printers;
        bool none;
    } cases[] = {
        {{}, true},
        {{imageWriter}, true},
        {{xpsWriter}, true},
        {{QStringLiteral("microsoft xps document writer")}, false},  // exact, case-sensitive
        {{QStringLiteral("Microsoft XPS Document Writer ")}, false},
        {{QStringLiteral("TersaPDF")}, false},
        {{imageWriter, xpsWriter}, false},  // two printers, whatever their names
        {{xpsWriter, QStringLiteral("HP LaserJet")}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NoPrinterInstalled(c.printers), c.none) << qPrintable(c.printers.join(" | "));
}

TEST(StartRules, UkrainianLayoutGroup)
{
    struct Case {
        QStringList groups;
        const char *symbols;
        int group;
    } cases[] = {
        {{"English (US)", "Ukrainian"}, "pc+us+ua:2+inet(evdev)", 1},
        {{"Ukrainian", "English (US)"}, "pc+ua+us:2+inet(evdev)", 0},
        {{"English (US)", "Russian", "Ukrainian (phonetic)"}, "", 2},
        {{"English (US)"}, "pc+us+inet(evdev)", -1},
        {{}, "pc+us+ua(winkeys):3+inet(evdev)", 2},  // names unknown: the symbols decide
        {{}, "pc+ua+inet(evdev)", 0},
        {{}, "pc+us+uag:2", -1},
        {{}, "", -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UkrainianLayoutGroup(c.groups, QString::fromLatin1(c.symbols)), c.group) << c.symbols;
}

TEST(StartRules, DatesReadAndShownAsDayMonthYear)
{
    EXPECT_EQ(DateToStr(QDate(1996, 9, 1)), QStringLiteral("01.09.1996"));
    EXPECT_EQ(DateToStr(QDate()), QString());
    struct Case {
        const char *text;
        QDate date;
    } cases[] = {
        {"17.04.1980", QDate(1980, 4, 17)},
        {" 01.09.1996 ", QDate(1996, 9, 1)},
        {"31.02.2000", QDate()},
        {"1.2.2000", QDate()},
        {"01/02/2000", QDate()},
        {"01.02.00", QDate()},
        {"", QDate()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StrToDate(QString::fromLatin1(c.text)), c.date) << c.text;
}
