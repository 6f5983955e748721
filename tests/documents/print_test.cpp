// Printing the card through the real print system: a CUPS queue "TersaPDF" with the cups-pdf
// back end (scripts/services.sh sets it up when the tests run as root). The queue is shared by
// every test that prints, so each takes it in turn, and one that stops or refuses it puts it
// back as it found it.
#include "fixture.h"
#include "tools.h"

#include "app/printers.h"
#include "core/report/report.h"
#include "documents/preview.h"
#include "ui/msgdlg.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QLockFile>
#include <QPrinter>
#include <QPrintEngine>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QThread>

#include <cups/cups.h>

#include <unistd.h>

namespace {

const QString kQueue = QStringLiteral("TersaPDF");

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

// The queue's state as lpstat tells it: whether it is enabled and whether it accepts jobs.
QString queueState()
{
    return RunTool(QStringLiteral("lpstat"), {QStringLiteral("-p"), kQueue, QStringLiteral("-a"), kQueue}).out;
}

bool queueReady()
{
    const QString s = queueState();
    return s.contains(kQueue + QStringLiteral(" is idle")) && s.contains(kQueue + QStringLiteral(" accepting requests"));
}

}  // namespace

class PrintTest : public DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        queue = QPrinterInfo::printerInfo(kQueue);
        if (queue.isNull())
            GTEST_SKIP() << "no CUPS queue TersaPDF (scripts/services.sh starts one when run as root)";
        ASSERT_TRUE(lock.lock()) << "the print queue's lock " << lock.fileName().toStdString();
    }

    QPrinter *cardPrinter()
    {
        printer = std::make_unique<QPrinter>(queue, QPrinter::HighResolution);
        printer->setDocName(QStringLiteral("Картка"));
        printer->setFullPage(true);
        printer->setPageSize(QPageSize(QPageSize::A4));
        return printer.get();
    }

    QPrinterInfo queue;
    std::unique_ptr<QPrinter> printer;
    // Across the test programs that run side by side, and the worktrees of one machine.
    QLockFile lock{QStringLiteral("/tmp/tersa-print-queue.lock")};
};

TEST_F(PrintTest, CardPrintsThroughTheCupsPdfQueueWithoutAWord)
{
    // A number of this run only, to tell our page from any other in the folder.
    dm->GetRegNum();
    dm->ReportVars.set(QStringLiteral("BarCode12"), AddEAN13CheckDigit(QStringLiteral("12") + dm->mdStudent->text("RegNum")));
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);

    TSystemPrinters system;
    TfrmPreview preview(dm->rptRegCard->prepare(), nullptr, &system);
    {
        TDlgAnswerer messages;
        ASSERT_TRUE(preview.printOn(*cardPrinter()));
        for (const auto &m : messages.shown)
            ADD_FAILURE() << "an ordinary job was told: " << m.text.toStdString();
    }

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

TEST_F(PrintTest, AJobTheQueueRefusesOrHoldsIsToldWithItsPrinter)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "refusing and stopping the queue takes root";
    ASSERT_TRUE(queueReady()) << queueState().toStdString();
    struct Case {
        const char *name;
        QStringList set, reset;  // commands that put the queue in the case's state, and back
        QString told;
    } cases[] = {
        {"a queue that refuses jobs", {QStringLiteral("cupsreject ") + kQueue}, {QStringLiteral("cupsaccept ") + kQueue},
         QStringLiteral("Принтер «TersaPDF» не приймає завдань друку, тому документ «Картка» не надруковано.")},
        {"a stopped queue", {QStringLiteral("cupsdisable ") + kQueue}, {QStringLiteral("cupsenable ") + kQueue},
         QStringLiteral("Документ «Картка» затримано в черзі принтера «TersaPDF»: друк призупинено")},
        {"a job held until released",
         {QStringLiteral("lpadmin -p ") + kQueue + QStringLiteral(" -o job-hold-until-default=indefinite")},
         {QStringLiteral("lpadmin -p ") + kQueue + QStringLiteral(" -R job-hold-until-default")},
         QStringLiteral("Документ «Картка» затримано в черзі принтера «TersaPDF»: друк призупинено")},
    };
    TSystemPrinters system;
    TfrmPreview preview(dm->rptRegCard->prepare(), nullptr, &system);
    auto run = [](const QStringList &commands) {
        for (const QString &c : commands) {
            const QStringList words = c.split(u' ');
            const ToolResult r = RunTool(words[0], words.mid(1));
            EXPECT_EQ(r.exitCode, 0) << c.toStdString() << ": " << r.err.toStdString();
        }
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        {
            run(c.set);
            // Whatever the case shows, the queue is put back; a held job goes before it prints
            // again (the lock keeps other tests' jobs off the queue).
            const auto restore = qScopeGuard([&] {
                run({QStringLiteral("cancel -a ") + kQueue});
                run(c.reset);
            });
            TDlgAnswerer messages({mrOk});
            EXPECT_FALSE(preview.printOn(*cardPrinter()));
            EXPECT_EQ(messages.shown.size(), 1);
            if (!messages.shown.isEmpty()) {
                EXPECT_EQ(messages.shown[0].kind, mtError);
                EXPECT_TRUE(messages.shown[0].text.startsWith(c.told)) << messages.shown[0].text.toStdString();
            }
        }
        ASSERT_TRUE(queueReady()) << queueState().toStdString();
    }
}

TEST_F(PrintTest, AStoppedPrintServiceIsNotTakenForNoPrinter)
{
    // The service as a client sees it stopped: nothing answers at its address. Stopping the
    // machine's own scheduler would pull it from under the programs the other tests run.
    TSystemPrinters system;
    TfrmPreview preview(dm->rptRegCard->prepare(), nullptr, &system);
    QPrinter *sent = cardPrinter();  // chosen while the service still answered
    const QTemporaryDir nowhere;
    cupsSetServer((nowhere.path() + QStringLiteral("/cups.sock")).toUtf8().constData());
    const auto restore = qScopeGuard([] { cupsSetServer(nullptr); });
    {
        TDlgAnswerer messages({mrOk});
        preview.actPrint->trigger();
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].kind, mtError);
        EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral(
            "Служба друку на вашому робочому місці не працює, тому жоден принтер недоступний")))
            << messages.shown[0].text.toStdString();
        EXPECT_FALSE(messages.shown[0].text.contains(QStringLiteral("не встановлено")));
    }
    {
        TDlgAnswerer messages({mrOk});
        EXPECT_FALSE(preview.printOn(*sent));
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral(
            "Служба друку на вашому робочому місці не працює, тому документ «Картка» не надіслано на принтер "
            "«TersaPDF».")))
            << messages.shown[0].text.toStdString();
    }
    cupsSetServer(nullptr);
    EXPECT_TRUE(QPrinterInfo::availablePrinterNames().contains(kQueue));
}

// What the print dialog can choose that would print the card other than at its natural size,
// one page to an A4 sheet: the centre's scanner needs it whole. Such a print is refused before
// anything reaches the queue.
TEST_F(PrintTest, APrintThatWouldNotComeOutAtNaturalSizeIsRefused)
{
    struct Case {
        const char *name;
        QStringList options;  // as the print dialog leaves them: name, value, …
        QPageSize paper;
        QString told;         // nothing: the print goes
    } cases[] = {
        {"two pages per sheet", {QStringLiteral("number-up"), QStringLiteral("2")}, QPageSize(QPageSize::A4),
         QStringLiteral("2 сторінки на аркуші")},
        {"fit to page", {QStringLiteral("fit-to-page"), QStringLiteral("true")}, QPageSize(QPageSize::A4),
         QStringLiteral("зміну масштабу")},
        {"scaled to 70 %", {QStringLiteral("scaling"), QStringLiteral("70")}, QPageSize(QPageSize::A4),
         QStringLiteral("зміну масштабу")},
        {"letter paper", {}, QPageSize(QPageSize::Letter), QStringLiteral("папір іншого формату (")},
        {"one page per sheet", {QStringLiteral("number-up"), QStringLiteral("1")}, QPageSize(QPageSize::A4), {}},
    };
    TSystemPrinters system;
    TfrmPreview preview(dm->rptRegCard->prepare(), nullptr, &system);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QPrinter *p = cardPrinter();
        p->setPageSize(c.paper);
        p->printEngine()->setProperty(QPrintEngine::PrintEnginePropertyKey(0xfe00), c.options);
        const int lastJob = system.lastJobId(kQueue);
        TDlgAnswerer messages({mrOk});
        const bool printed = preview.printOn(*p);
        if (c.told.isEmpty()) {
            EXPECT_TRUE(printed);
            EXPECT_TRUE(messages.shown.isEmpty());
            EXPECT_GT(system.lastJobId(kQueue), lastJob) << "nothing reached the queue";
            continue;
        }
        EXPECT_FALSE(printed);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].kind, mtError);
        EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral(
            "Документ «Картка» треба друкувати в натуральну величину: по одній сторінці на аркуші формату A4")))
            << messages.shown[0].text.toStdString();
        EXPECT_TRUE(messages.shown[0].text.contains(c.told)) << messages.shown[0].text.toStdString();
        EXPECT_EQ(system.lastJobId(kQueue), lastJob) << "a refused print reached the queue";
    }
}
