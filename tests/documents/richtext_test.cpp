#include "tools.h"

#include "core/report/reportbuilder.h"
#include "core/report/reportpainter.h"
#include "core/report/richtext.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QAbstractTextDocumentLayout>
#include <QSet>
#include <QTemporaryDir>
#include <QTextTable>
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

// A bordered table of rows of one to four lines: a row that does not fit on the rest of a page
// goes whole to the next one; a row taller than a page still breaks between its lines.
TEST(RichTextTest, TableRowsAreNotSplitOverPagesUnlessTallerThanAPage)
{
    QString rows;
    for (int i = 0; i < 30; ++i)
        rows += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>")
                    .arg(i)
                    .arg(QStringLiteral("рядок<br/>").repeated(1 + i % 4));
    rows += QStringLiteral("<tr><td>tall</td><td>%1</td></tr>").arg(QStringLiteral("рядок<br/>").repeated(40));
    const auto doc = LayoutRichText(QStringLiteral("<p>Вступ</p><table border='1' cellpadding='4'>%1</table>").arg(rows), 100);
    const QVector<double> starts = PaginateRichText(*doc, 60);
    ASSERT_GE(starts.size(), 4);
    auto pageOf = [&](double yPx) {
        return int(std::upper_bound(starts.begin(), starts.end(), yPx / kRichTextPxPerMm + 1e-6) - starts.begin()) - 1;
    };
    const QTextTable *table = QTextCursor(doc->begin().next()).currentTable();
    ASSERT_NE(table, nullptr);
    for (int r = 0; r < table->rows(); ++r) {
        QSet<int> pages;
        for (int c = 0; c < 2; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            for (QTextBlock b = cell.firstCursorPosition().block(); b.isValid() && b.position() <= cell.lastPosition();
                 b = b.next()) {
                const double blockTop = doc->documentLayout()->blockBoundingRect(b).top();
                for (int i = 0; i < b.layout()->lineCount(); ++i) {
                    const QTextLine line = b.layout()->lineAt(i);
                    pages << pageOf(blockTop + line.y() + line.ascent());
                }
            }
        }
        if (r < 30)
            EXPECT_EQ(pages.size(), 1) << "row " << r;
        else
            EXPECT_GE(pages.size(), 2);
    }
    // Each page's share still fits its box.
    for (int i = 1; i < starts.size(); ++i)
        EXPECT_LE(starts[i] - starts[i - 1], 60 + 1e-6);
}

// A paragraph and a bordered table, each running over several page breaks: every word of them is
// written to the PDF once, on the page where it shows, and nowhere hidden under a clip.
TEST(RichTextTest, PagedTextIsWrittenOnceOnThePageThatShowsIt)
{
    QString words, rows;
    for (int i = 0; i < 400; ++i)
        words += QStringLiteral("w%1 ").arg(i, 3, 10, QLatin1Char('0'));
    for (int i = 0; i < 40; ++i)
        rows += QStringLiteral("<tr><td>r%1a</td><td>r%1b r%1c r%1d r%1e r%1f r%1g r%1h r%1i r%1j</td></tr>").arg(i, 2, 10, QLatin1Char('0'));
    const auto text = LayoutRichText(QStringLiteral("<p>%1</p><table border='1' cellpadding='3'>%2</table>").arg(words, rows), 60);
    const QVector<double> starts = PaginateRichText(*text, 40);
    ASSERT_GE(starts.size(), 4);
    ReportDocument doc;
    doc.marginsMm = QMarginsF(20, 20, 20, 20);
    doc.pages.resize(starts.size());
    const double end = RichTextHeightMm(*text);
    for (int i = 0; i < starts.size(); ++i)
        PageBuilder(doc.pages[i]).richText(QStringLiteral("text"),
                                           QRectF(0, 0, 60, (i + 1 < starts.size() ? starts[i + 1] : end) - starts[i]),
                                           text, starts[i]);
    QTemporaryDir tmp;
    const QString pdf = tmp.filePath(QStringLiteral("paged.pdf"));
    QFile out(pdf);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_TRUE(WriteReportPdf(doc, &out));
    out.close();

    QStringList printed;
    for (int p = 1; p <= doc.pages.size(); ++p) {
        const QRectF shown = doc.pages[p - 1].items[0].r.translated(20, 20);
        for (const PdfWord &w : PdfWords(pdf, p)) {
            printed << w.text;
            EXPECT_TRUE(shown.contains(w.mm.center())) << "page " << p << ": " << w.text.toStdString();
        }
    }
    QStringList stored = text->toPlainText().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    printed.sort();
    stored.sort();
    EXPECT_EQ(printed, stored);
}
