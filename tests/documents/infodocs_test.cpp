#include "fixture.h"
#include "tools.h"

#include "core/report/infodocs.h"
#include "core/report/report.h"
#include "core/report/reportbuilder.h"
#include "core/report/reportpainter.h"
#include "core/report/richtext.h"
#include "documents/pdfexport.h"
#include "documents/preview.h"
#include "documents/systemopen.h"
#include "ui/msgdlg.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>

#include <QLineF>

#include <algorithm>
#include <optional>

namespace {

// The words of a text, sorted: the same multiset means no line was lost or doubled at a break.
QStringList sortedWords(const QString &text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QStringList w = text.split(space, Qt::SkipEmptyParts);
    std::sort(w.begin(), w.end());
    return w;
}

}  // namespace

class InfoDocsTest : public ExportTest {
protected:
    // The report written to an unprotected PDF in the test's folder (kept when asked, to look at).
    QString writePdf(const ReportDocument &doc, const QString &name)
    {
        const QString file = tmp.filePath(name);
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        EXPECT_TRUE(WriteReportPdf(doc, &out));
        out.close();
        const QByteArray keep = qgetenv("TERSA_KEEP_PDF_DIR");
        if (!keep.isEmpty())
            QFile::copy(file, QString::fromLocal8Bit(keep) + u'/' + name);
        return file;
    }
    QString pageText(const QString &pdf, int page)
    {
        return RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                    QString::number(page), QStringLiteral("-layout"), pdf,
                                                    QStringLiteral("-")}).out;
    }
    int pdfPages(const QString &pdf)
    {
        static const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
        return pages.match(RunTool(QStringLiteral("pdfinfo"), {pdf}).out).captured(1).toInt();
    }
    // Every word a rich-text report holds, over all its pages, against its document's own text.
    void expectEveryWordOnce(const ReportDocument &doc, const QString &pdf)
    {
        // Every word the PDF holds counts, hidden or not: a line clipped away at a page's edge is
        // still found by a search or a copy, so it must not be there at all. Each word that is
        // there lies inside its page's text box.
        QString printed;
        for (int p = 1; p <= doc.pages.size(); ++p) {
            const ReportItem *box = doc.pages[p - 1].find(QStringLiteral("text"));
            ASSERT_NE(box, nullptr);
            const QRectF shown = box->r.translated(doc.marginsMm.left(), doc.marginsMm.top());
            for (const PdfWord &w : PdfWords(pdf, p)) {
                if (w.text == QString::number(p) && w.mm.bottom() <= shown.top())
                    continue;  // the page number in the header
                printed += w.text + u' ';
                EXPECT_TRUE(w.mm.center().y() > shown.top() && w.mm.center().y() < shown.bottom())
                    << "page " << p << ": " << w.text.toStdString();
            }
        }
        const ReportItem *text = doc.pages[0].find(QStringLiteral("text"));
        ASSERT_NE(text, nullptr);
        QString stored = text->doc->toPlainText();
        stored.replace(QChar::ObjectReplacementCharacter, u' ');
        const QStringList a = sortedWords(printed), b = sortedWords(stored);
        QStringList onlyPrinted, onlyStored;
        std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(onlyPrinted));
        std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(onlyStored));
        EXPECT_TRUE(onlyPrinted.isEmpty() && onlyStored.isEmpty())
            << "printed only: " << onlyPrinted.join(u' ').toStdString()
            << "\nstored only: " << onlyStored.join(u' ').toStdString();
    }
};

TEST_F(InfoDocsTest, ReportsHaveTheirIdentityMarginsAndLength)
{
    dm->openTable(dm->mdTERSAState);
    struct Case {
        TReport *report;
        int tag;
        QString title;
        QMarginsF margins;  // left, top, right, bottom
        int minPages, maxPages;
    } cases[] = {
        {dm->rptInstruction, 2, QStringLiteral("Інструкція"), {25, 20, 10, 20}, 1, 1},
        {dm->rptTERSAState, 11, QStringLiteral("Положення про ТЕРСА 2013"), {15.9, 10, 10, 15.9}, 8, 40},
        {dm->rptSickList, 12, QStringLiteral("Перелік захворювань"), {30, 20, 15, 20}, 2, 10},
        {dm->rptSchoolBlank, 13, QStringLiteral("Довідка"), {20, 10, 10, 10}, 1, 1},
    };
    for (const Case &c : cases) {
        ASSERT_NE(c.report, nullptr) << c.title.toStdString();
        const ReportDocument doc = c.report->prepare();
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(doc.tag, c.tag);
        EXPECT_EQ(doc.title, c.title);
        EXPECT_EQ(doc.marginsMm, c.margins);
        EXPECT_GE(doc.pages.size(), c.minPages);
        EXPECT_LE(doc.pages.size(), c.maxPages);
        // Written out, the PDF has as many pages as the preview shows.
        EXPECT_EQ(pdfPages(writePdf(doc, c.title + QStringLiteral(".pdf"))), doc.pages.size());
    }
}

TEST_F(InfoDocsTest, InstructionFitsItsOnePageWithAllSevenSteps)
{
    const ReportDocument doc = dm->rptInstruction->prepare();
    ASSERT_EQ(doc.pages.size(), 1);
    const ReportItem *text = doc.pages[0].find(QStringLiteral("text"));
    ASSERT_NE(text, nullptr);
    // The whole text lies inside the printable area: nothing is clipped at the foot.
    EXPECT_LE(text->doc->size().height() / kRichTextPxPerMm, doc.printableMm().height());
    const QString printed = pageText(writePdf(doc, QStringLiteral("Інструкція.pdf")), 1).simplified();
    EXPECT_TRUE(printed.contains(QStringLiteral("Інструкція щодо заповнення заяви-реєстраційної картки")));
    for (int step = 1; step <= 7; ++step)
        EXPECT_TRUE(printed.contains(QStringLiteral("%1. ").arg(step))) << step;
    EXPECT_TRUE(printed.contains(QStringLiteral("25 осіб")));
    EXPECT_TRUE(printed.contains(QStringLiteral("3 × 4 см")));
}

TEST_F(InfoDocsTest, RulesNumberTheirPagesFromTheSecondOn)
{
    const ReportDocument doc = dm->rptTERSAState->prepare();
    ASSERT_GE(doc.pages.size(), 8);
    const QString pdf = writePdf(doc, QStringLiteral("Положення.pdf"));
    const double headerTop = doc.marginsMm.top();
    const double centre = doc.marginsMm.left() + doc.printableMm().width() / 2;
    for (int p = 1; p <= doc.pages.size(); ++p) {
        SCOPED_TRACE(p);
        QStringList header;
        for (const PdfWord &w : PdfWords(pdf, p)) {
            if (w.mm.bottom() > headerTop + kTERSAStateNumberFieldMm + 3)
                continue;
            header << w.text;
            // The number is centred and sits at the bottom of its field.
            EXPECT_NEAR(w.mm.center().x(), centre, 0.5);
            EXPECT_LE(w.mm.bottom(), headerTop + kTERSAStateNumberFieldMm + 0.5);
            EXPECT_GE(w.mm.top(), headerTop + kTERSAStateNumberFieldMm - 7);
        }
        EXPECT_EQ(header, p == 1 ? QStringList{} : QStringList{QString::number(p)});
        // The page's text begins under the header.
        EXPECT_FALSE(pageText(pdf, p).trimmed().isEmpty());
    }
    expectEveryWordOnce(doc, pdf);
}

TEST_F(InfoDocsTest, RulesComeFromTheRowOfTheTable)
{
    dm->openTable(dm->mdTERSAState);
    Table *t = dm->mdTERSAState;
    ASSERT_EQ(t->visibleCount(), 1);
    EXPECT_EQ(t->valueAt(t->visibleRow(0), QStringLiteral("PageTag")).toInt(), 999);
    QVector<Table::Row> rows(1, Table::Row(t->fieldCount()));
    rows[0][t->fieldIndex(QStringLiteral("PageTag"))] = 999;
    rows[0][t->fieldIndex(QStringLiteral("RTF"))] = QStringLiteral("<p>Тимчасовий текст положення</p>");
    t->setRows(rows);
    const ReportDocument doc = dm->rptTERSAState->prepare();
    ASSERT_EQ(doc.pages.size(), 1);
    EXPECT_EQ(doc.pages[0].find(QStringLiteral("text"))->doc->toPlainText(), QStringLiteral("Тимчасовий текст положення"));
    EXPECT_EQ(doc.pages[0].find(QStringLiteral("pageNumber")), nullptr);
}

TEST_F(InfoDocsTest, SickListFlowsOverPagesWithEmblemAndAppendixTable)
{
    const ReportDocument doc = dm->rptSickList->prepare();
    ASSERT_GE(doc.pages.size(), 2);
    const QString pdf = writePdf(doc, QStringLiteral("Перелік.pdf"));
    QString all;
    for (int p = 1; p <= doc.pages.size(); ++p)
        all += pageText(pdf, p);
    all = all.simplified();
    for (const char *s : {"N з/п", "Перелік захворювань", "Допуск до екзаменів", "НАКАЗУЄМО", "Додаток"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(s))) << s;
    expectEveryWordOnce(doc, pdf);

    // The emblem is painted in colour, centred over the order's heading on page 1.
    const QImage page1 = RenderReportPage(doc, 0, 96);
    const double pxPerMm = 96 / kMmPerInch;
    const int cx = qRound((doc.marginsMm.left() + doc.printableMm().width() / 2) * pxPerMm);
    const int cy = qRound((doc.marginsMm.top() + 8) * pxPerMm);
    const QColor c = page1.pixelColor(cx, cy);
    EXPECT_GT(c.saturation(), 60) << c.name().toStdString();
    EXPECT_EQ(page1.pixelColor(qRound(doc.marginsMm.left() * pxPerMm) + 2, cy), QColor(Qt::white));
}

TEST_F(InfoDocsTest, BlankHoldsNoApplicantDataWhateverTheRecordHolds)
{
    const ReportDocument filled = dm->rptSchoolBlank->prepare();
    const QString pdf = writePdf(filled, QStringLiteral("Довідка.pdf"));
    const QString printed = pageText(pdf, 1);
    for (const char *field : {"RegNum", "Phones", "FullAddress", "FullSchoolInfo", "TerPlace"}) {
        const QString v = dm->mdStudent->value(QString::fromLatin1(field)).toString();
        ASSERT_FALSE(v.isEmpty());
        EXPECT_FALSE(printed.contains(v.left(12))) << field;
    }
    EXPECT_FALSE(printed.contains(QStringLiteral("1996")));

    // An empty record prepares the very same page.
    dm->prepareStudent();
    const ReportDocument empty = dm->rptSchoolBlank->prepare();
    ASSERT_EQ(empty.pages.size(), 1);
    ASSERT_EQ(empty.pages[0].items.size(), filled.pages[0].items.size());
    for (int i = 0; i < empty.pages[0].items.size(); ++i) {
        EXPECT_EQ(empty.pages[0].items[i].plainText(), filled.pages[0].items[i].plainText());
        EXPECT_EQ(empty.pages[0].items[i].r, filled.pages[0].items[i].r);
    }
}

namespace {

struct BlankElement {
    const char *name;
    const char *text;  // printed text (empty: a writing field)
    QRectF r;          // mm from the printable area's top-left corner
    int sides;         // grey lines on the field's sides
    HAlign h;
    VAlign v;
};

const BlankElement kBlank[] = {
    {"stampBox", "", {0, -0.3, 44, 20}, AllSides, HAlign::Left, VAlign::Top},
    {"stampText", "відбиток кутового штампа навчального закладу", {4, 2.7, 35, 13}, NoSide, HAlign::Center, VAlign::Center},
    {"heading", "Довідка", {0, 30, 180, 12}, NoSide, HAlign::Center, VAlign::Center},
    {"issuedTo", "Видана", {0, 40.7, 19, 12}, NoSide, HAlign::Left, VAlign::Bottom},
    {"nameLine", "прізвище, ім’я, по батькові", {19, 52.7, 161, 12}, TopSide, HAlign::Center, VAlign::Top},
    {"nameLine2", "", {0, 52.7, 180, 12}, BottomSide, HAlign::Left, VAlign::Top},
    {"statement", "про те, що він (вона) здобуває повну загальну середню освіту в", {0, 64.7, 135, 12}, NoSide, HAlign::Left, VAlign::Bottom},
    {"statementField", "", {135, 64.7, 45, 12}, TopSide | BottomSide, HAlign::Left, VAlign::Top},
    {"schoolName", "повна назва навчального закладу", {0, 88.7, 180, 12}, TopSide | BottomSide, HAlign::Center, VAlign::Top},
    {"address", "Адреса навчального закладу:", {0, 100.7, 64, 12}, NoSide, HAlign::Left, VAlign::Top},
    {"addressField", "", {64, 100.7, 116, 12}, TopSide | BottomSide, HAlign::Left, VAlign::Top},
    {"addressLine2", "", {0, 112.7, 181, 12}, BottomSide, HAlign::Left, VAlign::Top},
    {"addressLine3", "", {0, 124.7, 180, 12}, TopSide | BottomSide, HAlign::Left, VAlign::Top},
    {"expectedDate", "Очікувана дата отримання атестата про повну загальну середню освіту:", {0, 136.7, 157, 12}, NoSide, HAlign::Left, VAlign::Top},
    {"month", "місяць", {0, 157.7, 73, 12}, TopSide, HAlign::Center, VAlign::Top},
    {"year", "рік", {83, 157.7, 38, 12}, TopSide, HAlign::Center, VAlign::Top},
    {"schoolType", "Тип навчального закладу (позначити необхідне):", {0, 157.7, 152, 12}, NoSide, HAlign::Left, VAlign::Bottom},
    {"option1Box", "", {8, 173, 6, 6}, AllSides, HAlign::Left, VAlign::Top},
    {"option1", "загальноосвітній навчальний заклад;", {20, 169.7, 160, 12}, NoSide, HAlign::Left, VAlign::Center},
    {"option2Box", "", {8, 185, 6, 6}, AllSides, HAlign::Left, VAlign::Top},
    {"option2", "професійно-технічний навчальний заклад;", {20, 181.7, 160, 12}, NoSide, HAlign::Left, VAlign::Center},
    {"option3Box", "", {8, 196.7, 6, 6}, AllSides, HAlign::Left, VAlign::Top},
    {"option3", "вищий навчальний заклад І-ІІ рівнів акредитації", {20, 193.7, 160, 12}, NoSide, HAlign::Left, VAlign::Center},
    {"issuedFor", "Видана для подання до", {0, 205.7, 51, 12}, NoSide, HAlign::Left, VAlign::Top},
    {"issuedForField", "", {51, 205.7, 129, 12}, BottomSide, HAlign::Left, VAlign::Top},
    {"recipient", kSchoolBlankRecipient, {0, 217.7, 116, 12}, NoSide, HAlign::Left, VAlign::Bottom},
    {"director", "Директор", {0, 235.2, 26, 12}, NoSide, HAlign::Left, VAlign::Top},
    {"signatureField", "", {26, 235.2, 71, 12}, BottomSide, HAlign::Left, VAlign::Top},
    {"directorNameField", "", {101, 235.2, 79, 12}, BottomSide, HAlign::Left, VAlign::Top},
    {"signatureCaption", "підпис", {26, 247.2, 71, 6}, NoSide, HAlign::Center, VAlign::Top},
    {"directorNameCaption", "ініціали, прізвище", {101, 247.2, 79, 6}, NoSide, HAlign::Center, VAlign::Top},
    {"sealMark", "М.П.", {12, 247.2, 14, 12}, NoSide, HAlign::Left, VAlign::Top},
};

// The printed box of a text: the run of consecutive words that spells it, nearest to where it
// should be when it occurs more than once.
std::optional<QRectF> printedBox(const QVector<PdfWord> &words, const QString &text, QPointF near)
{
    const QStringList want = text.split(u' ', Qt::SkipEmptyParts);
    std::optional<QRectF> best;
    for (int i = 0; i + want.size() <= words.size(); ++i) {
        QRectF box;
        bool match = true;
        for (int j = 0; j < want.size() && match; ++j) {
            match = words[i + j].text == want[j];
            box = j ? box.united(words[i + j].mm) : words[i + j].mm;
        }
        if (match && (!best || QLineF(box.center(), near).length() < QLineF(best->center(), near).length()))
            best = box;
    }
    return best;
}

}  // namespace

TEST_F(InfoDocsTest, BlankElementsLieAtTheirPlaces)
{
    const ReportDocument doc = dm->rptSchoolBlank->prepare();
    ASSERT_EQ(doc.pages.size(), 1);
    const ReportPage &page = doc.pages[0];
    const QString pdf = writePdf(doc, QStringLiteral("Довідка-розміщення.pdf"));
    const QVector<PdfWord> words = PdfWords(pdf, 1);
    const QImage image = RenderReportPage(doc, 0, 300);
    const double pxPerMm = 300 / kMmPerInch;
    const QPointF origin(doc.marginsMm.left(), doc.marginsMm.top());
    int textItems = 0;
    for (const BlankElement &e : kBlank) {
        SCOPED_TRACE(e.name);
        const ReportItem *it = page.find(QString::fromLatin1(e.name));
        ASSERT_NE(it, nullptr);
        EXPECT_EQ(it->r, e.r);
        EXPECT_EQ(it->frame.sides, e.sides);
        const QRectF paper = e.r.translated(origin);
        if (e.sides) {
            // Each line is drawn, in grey (silver for the stamp box).
            EXPECT_TRUE(it->frame.color == rs::Grey || it->frame.color == rs::Silver);
            const QPointF probe = e.sides & BottomSide ? QPointF(paper.center().x(), paper.bottom())
                                                       : QPointF(paper.center().x(), paper.top());
            const QColor c = image.pixelColor(qRound(probe.x() * pxPerMm - 0.5), qRound(probe.y() * pxPerMm - 0.5));
            EXPECT_NE(c, QColor(Qt::white));
            EXPECT_EQ(c.red(), c.blue());  // grey, not a colour
        }
        if (!*e.text) {
            EXPECT_TRUE(it->plainText().isEmpty());
            continue;
        }
        ++textItems;
        EXPECT_EQ(it->plainText().simplified(), QString::fromUtf8(e.text));
        EXPECT_EQ(it->lines.size(), QByteArray(e.name) == "stampText" ? 3 : 1);
        const std::optional<QRectF> box = printedBox(words, QString::fromUtf8(e.text), paper.center());
        ASSERT_TRUE(box.has_value());
        const double x = e.h == HAlign::Left ? box->left() : box->center().x();
        const double wantX = e.h == HAlign::Left ? paper.left() : paper.center().x();
        EXPECT_NEAR(x, wantX, 0.5);
        const double y = e.v == VAlign::Top ? box->top() : e.v == VAlign::Bottom ? box->bottom() : box->center().y();
        const double wantY = e.v == VAlign::Top ? paper.top() : e.v == VAlign::Bottom ? paper.bottom() : paper.center().y();
        EXPECT_NEAR(y, wantY, 0.5);
    }
    // Nothing is printed that the table does not list.
    int printedTexts = 0;
    for (const ReportItem &it : page.items)
        printedTexts += it.kind == ReportItem::Kind::Text && !it.plainText().isEmpty();
    EXPECT_EQ(printedTexts, textItems);
}

TEST_F(InfoDocsTest, EachDocumentExportsUnderItsOwnName)
{
    TDlgAnswerer messages;
    SaveDialogScript svd([&](QFileDialog &d) {
        // Keep the proposed name, in the test's folder.
        d.selectFile(tmp.filePath(QFileInfo(d.selectedFiles().value(0)).fileName()));
        static_cast<QDialog &>(d).accept();
    });
    TPreviewDriver driver([](TfrmPreview &p) {
        p.actExportPdf->trigger();
        p.actClose->trigger();
    });
    QStringList expected;
    for (TReport *r : {dm->rptInstruction, dm->rptTERSAState, dm->rptSickList, dm->rptSchoolBlank}) {
        ShowReport(*r);
        expected << tmp.filePath(ReportPdfFileName(r->Tag));
    }
    EXPECT_EQ(driver.shown, (QStringList{QStringLiteral("Інструкція"), QStringLiteral("Положення про ТЕРСА 2013"),
                                         QStringLiteral("Перелік захворювань"), QStringLiteral("Довідка")}));
    EXPECT_EQ(opened, expected);
    for (const QString &f : expected)
        EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
    EXPECT_TRUE(messages.shown.isEmpty());
}
