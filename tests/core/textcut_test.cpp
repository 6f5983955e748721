#include "core/textcut.h"

#include <gtest/gtest.h>

namespace {

struct CutCase {
    const char *what;
    QString text;
    qsizetype max;
    QString expected;
};

// U+1D11E (musical G clef) is one character of two UTF-16 units; U+0306 a combining breve.
const QString clef = QString::fromUcs4(U"\U0001D11E");
const QString iBreve = QStringLiteral(u"\u0438\u0306");  // "й" as "и" + breve

TEST(CutToWholeChars, CutsOnlyBetweenWholeCharacters)
{
    const CutCase cases[] = {
        {"shorter than the limit", "вул. Шевченка", 50, "вул. Шевченка"},
        {"exactly the limit", "абв", 3, "абв"},
        {"plain letters cut at the limit", "Лесі Українки", 4, "Лесі"},
        {"zero limit", "абв", 0, ""},
        {"negative limit", "абв", -5, ""},
        {"empty text", "", 3, ""},
        {"pair kept whole when it fits", "ab" + clef, 4, "ab" + clef},
        {"pair left out when the limit falls inside it", "ab" + clef + "c", 3, "ab"},
        {"pair at the start, limit inside it", clef + "x", 1, ""},
        {"letter with its mark kept whole", "x" + iBreve, 3, "x" + iBreve},
        {"mark not cut off its letter", "x" + iBreve + "z", 2, "x"},
    };
    for (const CutCase &c : cases) {
        const QString out = cutToWholeChars(c.text, c.max);
        EXPECT_EQ(out, c.expected) << c.what;
        EXPECT_LE(out.size(), qMax<qsizetype>(c.max, 0)) << c.what;
    }
}

}  // namespace
