// Printing the card through the real print system: a CUPS queue "TersaPDF" with the cups-pdf
// back end (scripts/services.sh sets it up when the tests run as root).
#include "fixture.h"
#include "tools.h"

#include "core/report/report.h"
#include "documents/preview.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QThread>

namespace {

// Where cups-pdf puts a finished job: its configured folder for the user, or the one for
// anonymous jobs.
QStringList cupsPdfFolders()
{
    QStringList dirs{QDir::homePath() + QStringLiteral("/PDF"), QStringLiteral("/var/spool/cups-pdf/ANONYMOUS")};
    QFile conf(QStringLiteral("/etc/cups/cups-pdf.conf"));
    if (conf.open(QIODevice::ReadOnly))
        for (const QByteArray &line : conf.readAll().split('\n'))
            if (line.startsWith("Out ") || line.startsWith("AnonDirName "))
                dirs << QString::fromUtf8(line.mid(line.indexOf(' ') + 1).trimmed())
                            .replace(QStringLiteral("${HOME}"), QDir::homePath());
    dirs.removeDuplicates();
    return dirs;
}

QStringList pdfsNewerThan(const QDateTime &since)
{
    QStringList out;
    for (const QString &dir : cupsPdfFolders())
        for (QDirIterator it(dir, {QStringLiteral("*.pdf")}, QDir::Files); it.hasNext();) {
            const QString f = it.next();
            if (QFileInfo(f).lastModified() >= since)
                out << f;
        }
    return out;
}

}  // namespace

class PrintTest : public DocumentsTest {};

TEST_F(PrintTest, CardPrintsThroughTheCupsPdfQueue)
{
    const QPrinterInfo queue = QPrinterInfo::printerInfo(QStringLiteral("TersaPDF"));
    if (queue.isNull())
        GTEST_SKIP() << "no CUPS queue TersaPDF (scripts/services.sh starts one when run as root)";
    // A number of this run only, to tell our page from any other in the folder.
    dm->GetRegNum();
    dm->ReportVars.set(QStringLiteral("BarCode12"), AddEAN13CheckDigit(QStringLiteral("12") + dm->mdStudent->text("RegNum")));
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);

    QPrinter printer(queue, QPrinter::HighResolution);
    const ReportDocument card = dm->rptRegCard->prepare();
    printer.setDocName(card.title);
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::A4));
    ASSERT_TRUE(PrintReportDocument(card, printer));

    // The queue's filters turn the text into pictures of glyphs, so the page is recognised by
    // its barcodes: the number of this run is among them.
    const QString expected = dm->ReportVars.text("BarCode12");
    QTemporaryDir work;
    QString printed;
    for (int i = 0; i < 600 && printed.isEmpty(); ++i) {
        for (const QString &f : pdfsNewerThan(start))
            if (DecodeBarcodes(f, work.path()).contains(expected))
                printed = f;
        if (printed.isEmpty())
            QThread::msleep(100);
    }
    ASSERT_FALSE(printed.isEmpty()) << "no printed page with " << expected.toStdString() << " in "
                                    << cupsPdfFolders().join(u' ').toStdString();
    const QString info = RunTool(QStringLiteral("pdfinfo"), {printed}).out;
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
    QFile::remove(printed);
}
