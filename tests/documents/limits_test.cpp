#include "documents/limits.h"

#include "app/fonts.h"
#include "core/report/reportpainter.h"
#include "core/textcut.h"
#include "documents/preview.h"
#include "ui/msgdlg.h"
#include "core/textinput.h"

using namespace limits_test;

namespace {

const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80");

// What a one-line editor keeps of a paste (the same cleaning the step editors apply).
QString pasted(const QString &text, int width) { return cutToWholeChars(SanitizeSingleLine(text), width); }

}  // namespace

TEST_F(LimitsTest, RecordsAtTheLimitsPrintWhole)
{
    const QString wide50 = QString(50, u'Щ');
    const LimitRecord records[] = {
        {.what = "widest street, house, flat, 50-character conclusion",
         .street = wide50, .house = QString(20, u'Ш'), .flat = QString(10, u'Ж'), .conclusionNum = QString(50, u'Ш')},
        {.what = "long words of a street and a short conclusion beside its caption",
         .street = WordsOfLength(50, QStringLiteral("Богдана-Хмельницького")), .house = QStringLiteral("12-А корпус 3"),
         .flat = QStringLiteral("1234"), .conclusionNum = QStringLiteral("1234/56-А")},
        {.what = "no special conditions, one subject, no telephone", .street = wide50, .umovi = 0, .translate = 0,
         .subjects = {3}, .phones = QString(), .fullCentre = false},
        {.what = "street type without a name, house only", .streetType = 0, .house = QString(20, u'Ш'),
         .conclusionNum = QStringLiteral("17/45")},
        {.what = "pasted line breaks and tabs",
         .street = pasted(QStringLiteral("Садова") + QString(22, u'\n'), 50),
         .house = pasted(QStringLiteral("12\t\tА\r\n"), 20), .conclusionNum = pasted(QStringLiteral("17/45\n\n\n"), 50)},
        {.what = "pasted right-to-left override and an emoji at the cut",
         .street = pasted(QStringLiteral("Садова \u202Eабвгд"), 50),
         .house = pasted(QString(19, u'1') + kEmoji, 20), .flat = pasted(QStringLiteral("\u2067") + QString(9, u'7') + kEmoji, 10),
         .conclusionNum = pasted(QString(49, u'7') + kEmoji, 50)},
        {.what = "line breaks, tabs and an override written to the record itself",
         .street = QStringLiteral("Садова") + QString(22, u'\n') + QStringLiteral("\u202Eабв"),
         .house = QStringLiteral("1\t2\r\n"), .flat = QStringLiteral("\u200B5"),
         .conclusionNum = QStringLiteral("17/45\n\n\n\u202E12")},
        {.what = "the penitentiary institution with the longest name", .regType = 104,
         .conclusionNum = QString(50, u'Ш'), .translate = 1},
    };
    int n = 0;
    for (const LimitRecord &r : records) {
        SCOPED_TRACE(r.what);
        apply(r);
        exportAndCheck(QString::number(++n));
    }
}

// A regional centre whose postal address is longer than the inventory's "Куди" line holds even
// at its smallest size: the sheet is refused with a message, never printed with the address cut.
TEST_F(LimitsTest, ACentreAddressBeyondTheFormIsRefusedNotCut)
{
    LimitRecord r;
    r.conclusionNum = QStringLiteral("17/45");
    apply(r);
    Table *rc = dm->mdRegCenters;
    ReportDocument doc;
    EXPECT_EQ(dm->rptOther->prepareChecked(doc), QString());
    rc->edit();
    rc->setValue("PlaceAddress", WordsOfLength(255, QStringLiteral("вул. Шевченка, буд. 8, а/с 1234")));
    rc->setValue("TerAddress", WordsOfLength(255, QStringLiteral("м.Дніпропетровськ, Дніпропетровська область")));
    rc->post();
    const QString refusal = dm->rptOther->prepareChecked(doc);
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("Документ «Опис» не може бути сформований: текст не вміщується")))
        << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QStringLiteral("вул. Шевченка"))) << refusal.toStdString();

    TDlgAnswerer answers({1});
    EXPECT_FALSE(ShowReport(*dm->rptOther));
    ASSERT_EQ(answers.shown.size(), 1);
    EXPECT_EQ(answers.shown[0].text, refusal);
}

// The sheet's values are put in once each: a value holding a placeholder's text is printed as it
// stands instead of being replaced again (and again).
TEST_F(LimitsTest, PlaceholderTextInAValueIsPrintedAsItStands)
{
    LimitRecord r;
    r.conclusionNum = QStringLiteral("17/45");
    r.fullCentre = false;
    apply(r);
    Table *rc = dm->mdRegCenters;
    rc->edit();
    rc->setValue("RCNameR", QStringLiteral("центру @@RCNameR і @@PlaceAddress"));
    rc->setValue("PlaceAddress", QStringLiteral("а/с @@PostIndex"));
    rc->post();
    const ReportDocument doc = BuildControlSheet(*dm);
    const QString text = doc.pages[0].find(QStringLiteral("sheetText"))->doc->toPlainText();
    EXPECT_EQ(text.count(QStringLiteral("центру @@RCNameR і @@PlaceAddress")), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("(а/с @@PostIndex, м. Київ, 03150)"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("@@RPhones")));
}

// A card painted before its barcodes exist paints without them instead of ending the program,
// and its check says why it cannot be shown.
TEST_F(LimitsTest, PaintingNeverThrowsAndTheCheckNamesTheBarcode)
{
    dm->ReportVars.clear();
    const ReportDocument card = BuildRegCard(*dm);
    EXPECT_NO_THROW(RenderReportPage(card, 0, 50));
    ReportDocument checked;
    const QString refusal = dm->rptRegCard->prepareChecked(checked);
    EXPECT_TRUE(refusal.contains(QStringLiteral("штрих-код не може бути надрукований"))) << refusal.toStdString();
}

// The documents that print no applicant's value pass the same check as they stand.
TEST_F(LimitsTest, InformationDocumentsPassTheCheck)
{
    for (TReport *r : {dm->rptInstruction, dm->rptTERSAState, dm->rptSickList, dm->rptSchoolBlank}) {
        dm->openTable(dm->mdTERSAState);
        const ReportDocument doc = r->prepare();
        for (const ReportProblem &p : ReportProblems(doc))
            ADD_FAILURE() << r->Title.toStdString() << " page " << p.page + 1 << ": " << p.item.toStdString() << ": "
                          << p.message.toStdString() << " [" << p.text.toStdString() << "]";
    }
}

// Every document is written with its faces embedded, and only with the faces its forms name
// (Tahoma, and Liberation Serif and Sans for Times New Roman and Arial): a substitute would
// change every width on the page.
TEST_F(LimitsTest, EveryPdfEmbedsTheFacesOfItsForm)
{
    EXPECT_EQ(MissingProgramFonts(), QStringList());
    LimitRecord r;
    r.conclusionNum = QStringLiteral("17/45");
    apply(r);
    dm->openTable(dm->mdTERSAState);
    for (TReport *report : {dm->rptRegCard, dm->rptOther, dm->rptInstruction, dm->rptTERSAState, dm->rptSickList,
                            dm->rptSchoolBlank}) {
        SCOPED_TRACE(report->Title.toStdString());
        const QString pdf = tmp.filePath(report->objectName() + QStringLiteral(".pdf"));
        ASSERT_EQ(WriteProtectedPdf(report->prepare(), pdf), QString());
        const ToolResult fonts = RunTool(QStringLiteral("pdffonts"), {pdf});
        ASSERT_EQ(fonts.exitCode, 0) << fonts.err.toStdString();
        const QStringList rows = fonts.out.split(u'\n', Qt::SkipEmptyParts).mid(2);
        ASSERT_FALSE(rows.isEmpty());
        for (const QString &row : rows) {
            const QStringList cols = row.simplified().split(u' ');
            // name type [type2] encoding emb sub uni object ID: "emb" is the fifth column from the end.
            ASSERT_GE(cols.size(), 7) << row.toStdString();
            EXPECT_EQ(cols[cols.size() - 5], QStringLiteral("yes")) << row.toStdString();
            const QString face = cols[0].contains(u'+') ? cols[0].section(u'+', 1) : cols[0];
            EXPECT_TRUE(face.contains(QStringLiteral("Tahoma")) || face.startsWith(QStringLiteral("LiberationSerif"))
                        || face.startsWith(QStringLiteral("LiberationSans")))
                << row.toStdString();
        }
    }
}

TEST(ProgramFonts, MissingFacesAreNamedWithTheirPackages)
{
    const QString m = MissingFontsMessage({QStringLiteral("Tahoma (пакунок fonts-wine)")});
    EXPECT_TRUE(m.startsWith(QStringLiteral("Не знайдено шрифтів, якими друкуються документи: Tahoma (пакунок fonts-wine)."))) << m.toStdString();
}
