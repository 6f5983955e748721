#pragma once

// A whole registration through the real main window, from step 100 to step 900, with the card
// and the sheet exported to PDF from their previews and checked with the real tools. Shared by
// both editions (each is its own program).

#include "documents/tools.h"
#include "steps/walkfixture.h"

#include "core/ean13.h"
#include "core/report/report.h"
#include "documents/dochooks.h"
#include "documents/pdfprotect.h"
#include "documents/preview.h"
#include "documents/systemopen.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBrowser>

namespace e2e {

class Registration : public steptest::Walk {
protected:
    void SetUp() override
    {
        QStandardPaths::setTestModeEnabled(true);  // the save dialog's history stays out of the user's
        InstallDocumentHooks();
        m_opener = SetSystemOpener([this](const QString &path) {
            opened << path;
            return true;
        });
        steptest::Walk::SetUp();
    }
    void TearDown() override
    {
        steptest::Walk::TearDown();
        SetSystemOpener(m_opener);
        TfrmMain::hooks().printCard = nullptr;
        TfrmMain::hooks().fillStep310Sheet = nullptr;
    }

    // From the title page to the first data step.
    void startRegistration()
    {
        click(frm->btnStart);
        forwardTo(120);
        forwardTo(200);
    }

    // "Друк документів" with three "Так"; the card and the sheet are exported under the names
    // the save dialog proposes, into the test's folder.
    void printAndExport()
    {
        TDlgAnswerer questions({mrYes, mrYes, mrYes});
        SaveDialogScript svd([this](QFileDialog &d) {
            proposed << QFileInfo(d.selectedFiles().value(0)).fileName();
            d.setDirectory(tmp.path());
            d.selectFile(tmp.filePath(proposed.back()));
            static_cast<QDialog &>(d).accept();
        });
        TPreviewDriver previews([](TfrmPreview &p) {
            if (p.document().tag != tagInstruction)
                p.actExportPdf->trigger();
            p.actClose->trigger();
        });
        click(frm->Step300btnPrintCard);
        shownPreviews = previews.shown;
        for (const auto &q : questions.shown)
            asked << q.text;
    }

    QString card() const { return tmp.filePath(QStringLiteral("Картка.pdf")); }
    QString sheet() const { return tmp.filePath(QStringLiteral("Опис.pdf")); }
    static QString record(const char *f) { return DM->mdStudent->text(QString::fromLatin1(f)).simplified(); }
    static QString centre(const char *f) { return DM->mdRegCenters->text(QString::fromLatin1(f)).simplified(); }

    // What every registration's documents must carry, checked with the real tools.
    void checkDocuments()
    {
        EXPECT_EQ(proposed, (QStringList{QStringLiteral("Картка.pdf"), QStringLiteral("Опис.pdf")}));
        EXPECT_EQ(opened, (QStringList{card(), sheet()}));

        const QString cardText = PdfText(card());
        const QString regNum = DM->mdStudent->text("RegNum");
        ASSERT_EQ(regNum.size(), 10);
        EXPECT_TRUE(cardText.contains(QStringLiteral("Реєстраційна картка № ") + regNum)) << cardText.toStdString();
        EXPECT_TRUE(cardText.contains(record("FullAddress"))) << record("FullAddress").toStdString();
        EXPECT_TRUE(cardText.contains(record("FullSchoolInfo"))) << record("FullSchoolInfo").toStdString();
        EXPECT_TRUE(cardText.contains(QStringLiteral("Директорові ") + centre("RCNameR")));
        EXPECT_TRUE(cardText.contains(centre("BossD")));
        // The four rows of the subject table, number, subject and language in line.
        const QString layout = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), card(), QStringLiteral("-")}).out;
        for (int k = 1; k <= 4; ++k) {
            const QString subj = DM->mdSubjLang->text(QStringLiteral("Subj%1Name").arg(k));
            const QString lang = DM->mdSubjLang->text(QStringLiteral("Lang%1Name").arg(k));
            const QRegularExpression row(QStringLiteral("\\b%1\\s+%2\\s+%3").arg(k).arg(QRegularExpression::escape(subj),
                                                                                      QRegularExpression::escape(lang)));
            EXPECT_TRUE(layout.contains(row)) << "row " << k << ": " << subj.toStdString() << " / " << lang.toStdString();
        }

        QStringList expected;
        for (const char *v : {"BarCode12", "BarCode13", "BarCode15", "BarCode17", "BarCode18", "BarCode19"}) {
            const QString value = DM->ReportVars.text(QString::fromLatin1(v));
            EXPECT_EQ(AddEAN13CheckDigit(value.left(12)), value) << v;
            expected << value;
        }
        EXPECT_EQ(expected[0], AddEAN13CheckDigit(QStringLiteral("12") + regNum));
        expected.sort();
        EXPECT_EQ(DecodeBarcodes(card(), tmp.path()), expected);

        const QString sheetText = PdfText(sheet());
        EXPECT_TRUE(sheetText.contains(QStringLiteral("до заяви-реєстраційної картки № ") + regNum));
        for (const char *f : {"RCNameR", "RCShortR", "PlaceAddress", "TerAddress", "PostIndex", "RPhones"})
            EXPECT_TRUE(sheetText.contains(centre(f))) << f << " " << centre(f).toStdString();
        EXPECT_TRUE(sheetText.contains(QStringLiteral("(%1, %2, %3)").arg(centre("PlaceAddress"), centre("TerAddress"),
                                                                           centre("PostIndex"))));

        for (const QString &pdf : {card(), sheet()})
            ExpectPrintOnlyProtection(pdf, PdfOwnerPassword());
    }

    // Step 310 shows the document set; "Далі" leads to the finish, which closes the window.
    void finish()
    {
        ASSERT_EQ(step(), 310);
        const QString set = frm->Step310reSheet->toPlainText();
        EXPECT_FALSE(set.contains(QStringLiteral("@@")));
        EXPECT_TRUE(set.contains(QStringLiteral("Заява-реєстраційна картка № ") + DM->mdStudent->text("RegNum")));
        EXPECT_TRUE(set.contains(centre("RCNameR")));
        shot("step310");
        forwardTo(900);
        click(frm->btnFinish);
        EXPECT_FALSE(frm->isVisible());
        EXPECT_FALSE(DM->RegInProgress);
    }

    QTemporaryDir tmp;
    QStringList proposed, opened, shownPreviews, asked;

private:
    SystemOpener m_opener;
};

}  // namespace e2e
