#include "core/steprules.h"

#include <gtest/gtest.h>

// The typed-text rules are the last check before a value reaches a barcode: each must take the
// whole text, so a trailing line feed or a digit of another script is refused.
TEST(StepRules, PatternsSpellTheWholeText)
{
    const struct {
        const char *what;
        bool (*rule)(const QString &);
        QString text;
        bool allowed;
    } cases[] = {
        {"date", FitsDatePattern, QStringLiteral("17.04.1980"), true},
        {"date + LF", FitsDatePattern, QStringLiteral("17.04.1980\n"), false},
        {"date + CR LF", FitsDatePattern, QStringLiteral("17.04.1980\r\n"), false},
        {"date, Arabic-Indic digits", FitsDatePattern, QStringLiteral("١٧.٠٤.١٩٨٠"), false},
        {"phone", PhoneTextAllowed, QStringLiteral("0501234567;0441234567"), true},
        {"phone + LF", PhoneTextAllowed, QStringLiteral("0501234567\n"), false},
        {"phone, full-width digits", PhoneTextAllowed, QStringLiteral("０５０１２３"), false},
        {"postal code", PostIndexAllowed, QStringLiteral("95006"), true},
        {"postal code + LF", PostIndexAllowed, QStringLiteral("95006\n"), false},
        {"postal code, four digits", PostIndexAllowed, QStringLiteral("9500"), false},
        {"postal code, Arabic-Indic digits", PostIndexAllowed, QStringLiteral("٩٥٠٠٦"), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.rule(c.text), c.allowed) << c.what;
    EXPECT_FALSE(ParseTypedDate(QStringLiteral("17.04.1980\n")).isValid());
}
