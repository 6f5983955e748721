#include "core/report/richtext.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

TEST(RichTextTest, PlaceholderIsReplacedInItsOwnFormatFirstOccurrenceOnly)
{
    QTextDocument doc;
    doc.setHtml(QStringLiteral("<p>до @@X <b>(@@Y)</b> і @@X</p>"));
    EXPECT_TRUE(ReplacePlaceholder(doc, QStringLiteral("@@Y"), QStringLiteral("а/с 37")));
    EXPECT_TRUE(ReplacePlaceholder(doc, QStringLiteral("@@X"), QStringLiteral("центру")));
    EXPECT_FALSE(ReplacePlaceholder(doc, QStringLiteral("@@Z"), QStringLiteral("ніщо")));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("до центру (а/с 37) і @@X"));

    QTextCursor c = doc.find(QStringLiteral("а/с 37"));
    ASSERT_FALSE(c.isNull());
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
    c = doc.find(QStringLiteral("центру"));
    EXPECT_NE(c.charFormat().fontWeight(), QFont::Bold);

    // An empty value removes the placeholder and leaves its line in place.
    EXPECT_TRUE(ReplacePlaceholder(doc, QStringLiteral("@@X"), QString()));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("до центру (а/с 37) і "));
}

TEST(RichTextTest, PagesBreakBetweenLines)
{
    QString html;
    for (int i = 0; i < 120; ++i)
        html += QStringLiteral("<p style='margin:0'>Рядок %1 тексту</p>").arg(i);
    const auto doc = LayoutRichText(html, 100);
    const double height = RichTextHeightMm(*doc);
    const QVector<double> pages = PaginateRichText(*doc, 50);
    ASSERT_GE(pages.size(), 2);
    EXPECT_EQ(pages[0], 0);
    EXPECT_EQ(pages.size(), int(std::ceil(height / pages[1])));
    // Every break is at a line top, so no page cuts a line: the share of each page is at most
    // its height and a whole number of equal lines.
    const double line = pages[1] / std::round(pages[1] / (height / 120));
    for (int i = 1; i < pages.size(); ++i) {
        EXPECT_LE(pages[i] - pages[i - 1], 50 + 1e-6);
        EXPECT_NEAR(std::fmod(pages[i] + line / 2, line), line / 2, 1e-3);
    }
}
