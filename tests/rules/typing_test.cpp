// What the applicant types: dates digit by digit, and names looked for in the pickers.
#include "core/namesearch.h"
#include "core/steprules.h"
#include "rules/qstring_print.h"

#include <gtest/gtest.h>

namespace {

struct ShapeCase {
    const char *typed;
    int cursor;          // where the cursor was in `typed`
    const char *shaped;  // nullptr: the text cannot become a date
    int shapedCursor;
};

TEST(TypedDate, DotsGoInAsTheDigitsCome)
{
    const ShapeCase cases[] = {
        {"", 0, "", 0},
        {"1", 1, "1", 1},
        {"17", 2, "17", 2},
        {"170", 3, "17.0", 4},
        {"1704", 4, "17.04", 5},
        {"17041", 5, "17.04.1", 7},
        {"17041980", 8, "17.04.1980", 10},  // typed or pasted as digits only
        {"17.04.1980", 10, "17.04.1980", 10},
        {" 17.04.1980 ", 12, "17.04.1980", 10},  // pasted with blanks around
        {"17.", 3, "17.", 3},                    // a dot typed after the day stays
        {"17.04", 5, "17.04", 5},
        {"1.", 2, "01.", 3},  // one-digit day closed with a dot
        {"01.4.", 5, "01.04.", 6},
        {"7.04.1989", 0, "7.04.1989", 0},  // a digit deleted in the middle: no zero put in
        {"1.4.1980", 8, "1.4.1980", 8},
        {"17.04.19801", 11, nullptr, 0},  // a fifth year digit
        {"170419801", 9, nullptr, 0},
        {"17..", 4, nullptr, 0},
        {".", 1, nullptr, 0},
        {"17.04.", 6, "17.04.", 6},
        {"17.04.1980.", 11, nullptr, 0},
        {"17a", 3, nullptr, 0},
        {"17/04", 3, nullptr, 0},
        {"1704198", 3, "17.04.198", 4},  // cursor after the third digit: after "17.0"
        {"\u0661\u0667", 2, nullptr, 0},  // digits of another script are no date digits
    };
    for (const ShapeCase &c : cases) {
        SCOPED_TRACE(c.typed);
        int cursor = c.cursor;
        const std::optional<QString> shaped = ShapeTypedDate(QString::fromUtf8(c.typed), &cursor);
        if (!c.shaped) {
            EXPECT_FALSE(shaped.has_value()) << shaped->toStdString();
            continue;
        }
        ASSERT_TRUE(shaped.has_value());
        EXPECT_EQ(*shaped, QString::fromUtf8(c.shaped));
        EXPECT_EQ(cursor, c.shapedCursor);
    }
}

TEST(TypedDate, ShapedDatesAreReadOrRefusedByTheDateRules)
{
    const QDateTime now(QDate(2012, 11, 14), QTime(12, 0));
    struct {
        const char *typed;
        const char *refusal;  // "" when accepted
    } cases[] = {
        {"17041980", ""},
        {"31042000", "Неправильно введена дата!"},
        {"29022013", "Неправильно введена дата!"},
        {"29022012", ""},
        {"15112012", "Неправильна дата!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString shaped = ShapeTypedDate(QString::fromLatin1(c.typed)).value_or(QString());
        EXPECT_EQ(BirthDateRefusal(shaped, now), QString::fromUtf8(c.refusal));
    }
}

TEST(NameSearch, FindsANameWithOrWithoutItsKindOrLegalForm)
{
    struct {
        const char *name;
        const char *typed;
        bool found;
    } cases[] = {
        {"с.Верхівка", "Верхівка", true},
        {"с.Верхівка", "верх", true},
        {"с.Верхівка", "с.Верх", true},
        {"с.Верхівка", "С.ВЕРХ", true},
        {"с.Верхівка", "ерх", false},  // the start of a name, not any part of it
        {"м.Луцьк", "Луцьк", true},
        {"м.Луцьк", "м.Луцьк", true},
        {"Луцький район", "м.Луцьк", false},
        {"Луцький район", "Луцьк", true},
        {"смт Ратне", "Ратне", true},
        {"смт Ратне", "смт Р", true},
        {"с-ще Некрасове", "Некр", true},
        {"с.Мар'янівка (Старосинявський район)", "Мар’янівка", true},  // either apostrophe
        {"с.Мар’янівка", "Мар'ян", true},
        {"Комунальний заклад \"Луцька гімназія №18\"", "Луцька гімназія", true},
        {"комунальний заклад \"Луцька гімназія №18\"", "луцька г", true},
        {"КОМУНАЛЬНИЙ ЗАКЛАД«НАВЧАЛЬНО-ВИХОВНИЙ КОМПЛЕКС»", "навчально", true},
        {"Комунальний заклад «Луцька школа»", "Комунальний заклад «Л", true},
        {"Комунальний заклад загальної середньої освіти \"Луцький ліцей\"", "загальної", true},
        {"Луцька спеціалізована школа", "Луцька с", true},
        {"с.", "с.", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.typed);
        EXPECT_EQ(SearchNameMatches(QString::fromUtf8(c.name), QString::fromUtf8(c.typed)), c.found);
    }
}

}  // namespace
