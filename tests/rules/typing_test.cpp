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
        {"17..1980", 3, "17..1980", 3},  // the month deleted: the cursor waits between the dots
        {"17.0.1980", 4, "17.0.1980", 4},
        {"..1980", 1, "..1980", 1},
        {"17.041980", 5, "17.04.1980", 5},  // a dot deleted comes back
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

TEST(TypedDate, ADigitTypedIntoAFullGroupTakesThePlaceOfOne)
{
    const struct {
        const char *text;
        int cursor;
        int replaced;  // -1: the digit is put in
    } cases[] = {
        {"17.04.1980", 3, 3},   // before the month: its first digit
        {"17.04.1980", 4, 4},
        {"17.04.1980", 5, 6},   // before a dot: the first digit after it
        {"17.04.1980", 0, 0},
        {"17.04.1980", 9, 9},
        {"17.04.1980", 10, -1},  // at the end
        {"17.0.1980", 3, -1},    // a month with room
        {"17..1980", 3, -1},
        {"17.04", 3, 3},
        {"1", 0, -1},
        {"", 0, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " @" + std::to_string(c.cursor));
        EXPECT_EQ(DateOverwritePosition(QString::fromLatin1(c.text), c.cursor), c.replaced);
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

struct FieldShapeCase {
    const char *typed;
    bool pasted;
    const char *kept;  // nullptr: the change is refused
    std::string told;  // what the applicant is told; "" for nothing
};

void expectShaped(const ShapedInput &r, const FieldShapeCase &c)
{
    if (c.kept) {
        ASSERT_TRUE(r.text.has_value());
        EXPECT_EQ(*r.text, QString::fromUtf8(c.kept));
    }
    else {
        EXPECT_FALSE(r.text.has_value()) << r.text->toStdString();
    }
    EXPECT_EQ(r.note.toStdString(), c.told);
}

TEST(TypedPhones, BlanksDashesAndBracketsGoTheRestIsSaid)
{
    const std::string shape = StepMsg::PhoneShape.toStdString();
    const std::string leftOut = "Поле телефону вміщує не більше 26 знаків, тому не вміщено: ";
    const std::string bad = shape + "\rНе прийнято: ";
    const FieldShapeCase cases[] = {
        {"050 123-45-67; +38(044)123-45-67", true, "0501234567;0441234567", ""},
        {"+380501234567", true, "0501234567", ""},  // the national form of a Ukrainian number
        {"+38 (050) 123–45–67", true, "0501234567", ""},
        {"380501234567", true, "380501234567", ""},  // digits only already fit the field
        {"+48221234567", true, "48221234567", ""},   // a plus goes as typed
        {"0501234567, 0441234567", true, "0501234567;0441234567", ""},
        {"0501234567;0441234567;0671234567", true, "0501234567;0441234567",
         (leftOut + "0671234567.")},
        {"050 123 45 67; 044 123 45 67; 067 123 45 67; 093 123 45 67", true, "0501234567;0441234567",
         (leftOut + "0671234567, 0931234567.")},
        {"012345678901234567890123456789", true, nullptr, (leftOut + "012345678901234567890123456789.")},
        {"тел. 0501234567", true, nullptr, (bad + "«т», «е», «л», «.».")},
        {"0501234567 дом.", true, nullptr, (bad + "«д», «о», «м», «.».")},
        // Typing: each key shaped as the text it leaves.
        {"050", false, "050", ""},
        {"050-", false, "050", ""},
        {"050;", false, "050;", ""},
        {"+", false, "", ""},
        {"050x", false, nullptr, (bad + "«x».")},
        {"0501234567;0441234567;06712", false, nullptr, ""},  // a 27th character
        {"", false, "", ""},
    };
    for (const FieldShapeCase &c : cases) {
        SCOPED_TRACE(c.typed);
        expectShaped(ShapeTypedPhones(QString::fromUtf8(c.typed), c.pasted), c);
    }
}

TEST(TypedPostIndex, BlanksGoTheRestIsSaid)
{
    const std::string shape = StepMsg::PostIndexShape.toStdString();
    const FieldShapeCase cases[] = {
        {" 07400 ", true, "07400", ""},
        {"07 400", true, "07400", ""},
        {"074", false, "074", ""},
        {"074001", true, nullptr, shape},
        {"07400a", true, nullptr, (shape + "\rНе прийнято: «a».")},
        {"", false, "", ""},
    };
    for (const FieldShapeCase &c : cases) {
        SCOPED_TRACE(c.typed);
        expectShaped(ShapeTypedPostIndex(QString::fromUtf8(c.typed)), c);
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
        {"с.Мар'янівка", "Марʻян", true},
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
