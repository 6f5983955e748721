#include "fixture.h"
#include "tools.h"

#include "core/report/regcard.h"
#include "core/report/report.h"
#include "documents/pdfexport.h"
#include "documents/pdfprotect.h"
#include "documents/systemopen.h"
#include "ui/msgdlg.h"

#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <QCoreApplication>
#include <QFile>

#include <unistd.h>

class PdfExportTest : public ExportTest {
protected:
    void TearDown() override
    {
        if (!m_immutable.isEmpty())
            RunTool(QStringLiteral("chattr"), {QStringLiteral("-i"), m_immutable});
        ExportTest::TearDown();
    }

    ReportDocument cardDoc() { return dm->rptRegCard->prepare(); }
    QString path(const QString &name) const { return tmp.filePath(name); }
    QStringList entries(const QString &dir) const
    {
        return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    // A folder this process cannot write into: read-only for an ordinary user, immutable for root
    // (empty when the file system cannot make it so).
    QString unwritableFolder()
    {
        const QString dir = path(QStringLiteral("ro"));
        QDir().mkpath(dir);
        if (geteuid() != 0) {
            QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            return dir;
        }
        if (RunTool(QStringLiteral("chattr"), {QStringLiteral("+i"), dir}).exitCode != 0)
            return QString();
        m_immutable = dir;
        return dir;
    }

private:
    QString m_immutable;
};

TEST_F(PdfExportTest, ProtectionAllowsOnlyPrintingAndNeedsTheOwnerPasswordForChanges)
{
    const QString file = path(QStringLiteral("Картка.pdf"));
    ASSERT_EQ(WriteProtectedPdf(cardDoc(), file), QString());

    ExpectPrintOnlyProtection(file, PdfOwnerPassword());

    // Fonts are embedded.
    const ToolResult fonts = RunTool(QStringLiteral("pdffonts"), {file});
    const QStringList rows = fonts.out.split(u'\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(rows.isEmpty()) << fonts.out.toStdString();
    for (const QString &row : rows)
        EXPECT_TRUE(row.contains(QStringLiteral(" yes "))) << row.toStdString();

    // Viewer preferences.
    QPDF q;
    q.processFile(QFile::encodeName(file).constData(), PdfOwnerPassword().constData());
    QPDFObjectHandle prefs = q.getRoot().getKey("/ViewerPreferences");
    ASSERT_TRUE(prefs.isDictionary());
    for (const char *key : {"/HideToolbar", "/HideMenubar", "/HideWindowUI"})
        EXPECT_TRUE(prefs.getKey(key).isBool() && prefs.getKey(key).getBoolValue()) << key;
    for (const char *key : {"/FitWindow", "/CenterWindow"})
        EXPECT_TRUE(prefs.getKey(key).isBool() && !prefs.getKey(key).getBoolValue()) << key;
    EXPECT_EQ(prefs.getKey("/PrintScaling").getName(), "/None");
    // The document information carries no title, author or subject of ours.
    QPDFObjectHandle info = q.getTrailer().getKey("/Info");
    for (const char *key : {"/Title", "/Author", "/Subject"})
        EXPECT_TRUE(!info.isDictionary() || !info.hasKey(key) || info.getKey(key).getUTF8Value().empty()) << key;
}

TEST_F(PdfExportTest, ExistingFileIsReplacedWholeAndNothingElseIsLeft)
{
    const QString file = path(QStringLiteral("Картка.pdf"));
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(200000, 'x'));
    }
    ASSERT_EQ(WriteProtectedPdf(cardDoc(), file), QString());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_FALSE(bytes.contains(QByteArray(100, 'x')));
    EXPECT_EQ(entries(tmp.path()), QStringList{QStringLiteral("Картка.pdf")});
}

TEST_F(PdfExportTest, UnwritableFolderGivesAReasonAndNoFile)
{
    const QString dir = unwritableFolder();
    if (dir.isEmpty())
        GTEST_SKIP() << "no way to make a folder unwritable here";
    const QStringList before = entries(dir);
    EXPECT_NE(WriteProtectedPdf(cardDoc(), dir + QStringLiteral("/Картка.pdf")), QString());
    EXPECT_EQ(entries(dir), before);
}

TEST_F(PdfExportTest, SaveDialogProposesTheNameOfTheTagAndKeepsTheLastOneOtherwise)
{
    QStringList seen;
    SaveDialogScript svd([&](QFileDialog &d) {
        seen << d.selectedFiles().value(0);
        d.reject();
    });
    EXPECT_EQ(dm->frxPDFExport1BeginExport(tagRegCard), QString());
    EXPECT_EQ(dm->frxPDFExport1BeginExport(tagOther), QString());
    EXPECT_EQ(dm->frxPDFExport1BeginExport(7), QString());  // no name of its own
    EXPECT_EQ(dm->frxPDFExport1BeginExport(tagTERSAState), QString());
    const QString dir = QCoreApplication::applicationDirPath() + u'/';
    EXPECT_EQ(seen, (QStringList{dir + QStringLiteral("Картка.pdf"), dir + QStringLiteral("Опис.pdf"),
                                 dir + QStringLiteral("Опис.pdf"), dir + QStringLiteral("Положення про ТЕРСА 2013.pdf")}));

    const QFileDialog &d = *dm->SVD;
    EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(d.defaultSuffix(), QStringLiteral("pdf"));
    EXPECT_EQ(d.nameFilters(), QStringList{QStringLiteral("Файли PDF (*.pdf)")});
    EXPECT_TRUE(d.testOption(QFileDialog::DontConfirmOverwrite));
}

TEST_F(PdfExportTest, ExportWritesTheChosenFileAndOpensIt)
{
    const QString file = path(QStringLiteral("мій.pdf"));
    TDlgAnswerer messages;
    SaveDialogScript svd([&](QFileDialog &d) {
        d.selectFile(file);
        static_cast<QDialog &>(d).accept();
    });
    EXPECT_TRUE(ExportReportPdf(cardDoc()));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(opened, QStringList{file});
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(PdfExportTest, CancelledExportWritesNothingAndSaysNothing)
{
    TDlgAnswerer messages;
    SaveDialogScript svd([&](QFileDialog &d) {
        d.setDirectory(tmp.path());
        d.reject();
    });
    EXPECT_FALSE(ExportReportPdf(cardDoc()));
    EXPECT_EQ(svd.appearances, 1);
    EXPECT_TRUE(entries(tmp.path()).isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(PdfExportTest, UnwritableTargetIsReportedWithTheFileName)
{
    const QString dir = unwritableFolder();
    if (dir.isEmpty())
        GTEST_SKIP() << "no way to make a folder unwritable here";
    const QString file = dir + QStringLiteral("/Картка.pdf");
    TDlgAnswerer messages({mrOk});
    SaveDialogScript svd([&](QFileDialog &d) {
        d.selectFile(file);
        static_cast<QDialog &>(d).accept();
    });
    EXPECT_FALSE(ExportReportPdf(cardDoc()));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, mtError);
    EXPECT_TRUE(messages.shown[0].text.contains(file)) << messages.shown[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(opened.isEmpty());
}
