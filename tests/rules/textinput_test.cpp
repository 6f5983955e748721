#include "core/textinput.h"

#include "qstring_print.h"

#include <gtest/gtest.h>

namespace {

const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character, two UTF-16 units

struct SanitizeCase {
    const char *what;
    QString typed, kept;
};

}  // namespace

TEST(TextInput, SanitizeSingleLine)
{
    const SanitizeCase cases[] = {
        {"plain text stays", QStringLiteral("Садова 12-А"), QStringLiteral("Садова 12-А")},
        {"line breaks and tabs become spaces", QStringLiteral("Садова\r\n\n\t1"), QStringLiteral("Садова    1")},
        {"other controls become spaces", QStringLiteral("a\x01" "b\x7f" "c\u0085d"), QStringLiteral("a b c d")},
        {"line and paragraph separators", QStringLiteral("a\u2028b\u2029c"), QStringLiteral("a b c")},
        {"right-to-left override removed", QStringLiteral("Садова\u202Eабв"), QStringLiteral("Садоваабв")},
        {"isolates, marks, embeddings removed", QStringLiteral("\u2066a\u2069\u200Fb\u202Bc\u202C\u061C"), QStringLiteral("abc")},
        {"zero-width and soft hyphen removed", QStringLiteral("a\u200Bb\u200Dc\uFEFFd\u00ADe"), QStringLiteral("abcde")},
        {"an emoji the record cannot hold", QStringLiteral("a") + kEmoji + QStringLiteral("b"), QStringLiteral("ab")},
        {"Windows-1251 punctuation kept", QStringLiteral("№ 5 «А» – „“"), QStringLiteral("№ 5 «А» – „“")},
        {"another script left out", QStringLiteral("a止β"), QStringLiteral("a")},
        {"a lone surrogate dropped", QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b"), QStringLiteral("ab")},
        {"a tag character dropped", QStringLiteral("a") + QString::fromUcs4(U"\U000E0041") + QStringLiteral("b"), QStringLiteral("ab")},
        {"a letter and its mark composed", QStringLiteral("Кии\u0306 і\u0308"), QStringLiteral("Кий ї")},
        {"a mark that composes with nothing dropped", QStringLiteral("\u0301a п\u0301 3\u0301\n\u0301"), QStringLiteral("a п 3 ")},
        {"non-characters dropped", QStringLiteral("a\uFFFEb\uFDD0c"), QStringLiteral("abc")},
    };
    for (const SanitizeCase &c : cases)
        EXPECT_EQ(SanitizeSingleLine(c.typed), c.kept) << c.what;
}

// However the apostrophe was typed or pasted, the word keeps it, written as the directories'
// names beside it are.
TEST(TextInput, EveryApostropheReachesTheRecordAsOne)
{
    const SanitizeCase cases[] = {
        {"modifier letter (Ukrainian layouts)", QStringLiteral("Обʼїзна"), QStringLiteral("Об'їзна")},
        {"right single quote", QStringLiteral("Об’їзна"), QStringLiteral("Об'їзна")},
        {"ASCII apostrophe", QStringLiteral("Об'їзна"), QStringLiteral("Об'їзна")},
        {"modifier turned comma", QStringLiteral("Обʻїзна"), QStringLiteral("Об'їзна")},
        {"grave accent", QStringLiteral("Об`їзна"), QStringLiteral("Об'їзна")},
        {"left single quote", QStringLiteral("Об‘їзна"), QStringLiteral("Об'їзна")},
        {"two in one text", QStringLiteral("Камʼянець-Подільськ’а"), QStringLiteral("Кам'янець-Подільськ'а")},
    };
    for (const SanitizeCase &c : cases) {
        EXPECT_EQ(SanitizeSingleLine(c.typed), c.kept) << c.what;
        EXPECT_EQ(TrimmedSingleLine(c.typed), c.kept) << c.what;
    }
}

TEST(TextInput, TrimmedSingleLine)
{
    const SanitizeCase cases[] = {
        {"blanks at both ends go", QStringLiteral("  Садова 12 \t"), QStringLiteral("Садова 12")},
        {"blanks inside stay", QStringLiteral("Садова  12"), QStringLiteral("Садова  12")},
        {"line breaks and a no-break space at the ends", QStringLiteral("\r\n\u00a0Садова\u00a0\n"), QStringLiteral("Садова")},
        {"an override at an end is gone first", QStringLiteral("\u202E Садова"), QStringLiteral("Садова")},
        {"only blanks give the empty text", QStringLiteral(" \t\u00a0\x01 "), QString()},
    };
    for (const SanitizeCase &c : cases)
        EXPECT_EQ(TrimmedSingleLine(c.typed), c.kept) << c.what;
}
