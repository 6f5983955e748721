/*
 * Tests the report preview window: its caption, zoom mode, toolbar and page content on each
 * showing; page navigation by toolbar buttons, keys, scroll bar and wheel, with the page label and
 * button states kept in step; zoom steps and limits; and the Ukrainian error messages for
 * printing. PagingTest opens one multi-page preview in SetUp for each test, and its helpers drive
 * that window with real mouse, key and wheel input. The print tests pass in a printer list that
 * reports no printers, so the outcome does not depend on the machine's printers.
 */
#include "fixture.h"

#include "core/report/report.h"
#include "documents/preview.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QWheelEvent>
#include "app/printers.h"
#include "documents/previewview.h"
#include "documents/printsequence.h"
#include "ui/msgdlg.h"
#include <QToolBar>
#include <QToolButton>

class PreviewTest : public DocumentsTest {};

TEST_F(PreviewTest, ShowsTheWholeFreshlyPreparedPageUnderTheReportsTitle)
{
    // What one showing of a preview looked like, recorded inside the callback before that window
    // is closed.
    struct Seen {
        QString caption;
        TPreviewView::ZoomMode zoom;
        int pages;
        QString cardNumber;
        QStringList tools;
    };
    QVector<Seen> seen;
    // The test expects this callback to run once for each of the three ShowReport calls below,
    // given the preview then on screen.
    TPreviewDriver driver([&](TfrmPreview &p) {
        QStringList tools;
        // Separators are skipped, and an action with empty text takes the text of the btnExport
        // tool button instead, so the list can match the eleven expected names.
        for (QAction *a : p.findChild<QToolBar *>()->actions())
            if (!a->isSeparator())
                tools << (a->text().isEmpty() ? p.findChild<QToolButton *>(QStringLiteral("btnExport"))->text() : a->text());
        // find may return null; an empty string is then recorded, so the comparison fails instead
        // of crashing.
        const ReportItem *number = p.document().pages[0].find(QStringLiteral("cardNumber"));
        seen.push_back({p.windowTitle(), p.view()->zoomMode(), p.view()->pageCount(),
                        number ? number->plainText() : QString(), tools});
        // Only the first showing is saved as an image, into the build directory.
        if (seen.size() == 1)
            p.grab().save(QStringLiteral(TERSA_BINARY_DIR "/preview.png"));
        p.actClose->trigger();
    });
    ShowReport(*dm->rptRegCard);
    // Changing the registration number between two showings of the same report shows whether the
    // second showing reads the new value.
    setStudent("RegNum", QStringLiteral("0000000042"));
    ShowReport(*dm->rptRegCard);
    ShowReport(*dm->rptOther);
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0].caption, QStringLiteral("Картка"));
    EXPECT_EQ(seen[2].caption, QStringLiteral("Опис"));
    EXPECT_EQ(seen[0].zoom, TPreviewView::FitInView);
    EXPECT_EQ(seen[0].pages, 1);
    // Prepared anew each time: the second showing prints the changed number.
    EXPECT_EQ(seen[0].cardNumber, QStringLiteral("Реєстраційна картка № 0123456789"));
    EXPECT_EQ(seen[1].cardNumber, QStringLiteral("Реєстраційна картка № 0000000042"));
    EXPECT_EQ(seen[0].tools,
              (QStringList{QStringLiteral("Друк"), QStringLiteral("Експорт"), QStringLiteral("Збільшити"), QStringLiteral("Зменшити"),
                           QStringLiteral("Уся сторінка"), QStringLiteral("За шириною"), QStringLiteral("Перша"),
                           QStringLiteral("Попередня"), QStringLiteral("Наступна"), QStringLiteral("Остання"),
                           QStringLiteral("Закрити")}));
}

// The rules (many pages) in a preview of their own, shown and active as the applicant has it.
class PagingTest : public DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        dm->openTable(dm->mdTERSAState);
        // The table is opened before the report is prepared from it, and the preview gets the
        // prepared result.
        preview = std::make_unique<TfrmPreview>(dm->rptTERSAState->prepare());
        preview->show();
        // The window must be active before key clicks are sent to it, so the test waits for that.
        QApplication::setActiveWindow(preview.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(preview.get()));
        count = preview->view()->pageCount();
        // At least three pages are needed: the zoom test checks page 3, and Last and Prior must
        // land on pages other than First and Next.
        ASSERT_GE(count, 3);
    }

    // The buttons and the page number follow the page the view shows, whatever moved it.
    void expectPage(int page, const char *how)
    {
        SCOPED_TRACE(how);
        TPreviewView *v = preview->view();
        EXPECT_EQ(v->currentPage(), page);
        EXPECT_EQ(preview->lbPage->text(), QStringLiteral("Сторінка %1 з %2").arg(page).arg(count));
        EXPECT_EQ(preview->actFirst->isEnabled(), page > 1);
        EXPECT_EQ(preview->actPrior->isEnabled(), page > 1);
        EXPECT_EQ(preview->actNext->isEnabled(), page < count);
        EXPECT_EQ(preview->actLast->isEnabled(), page < count);
        // The current page is the one at the top of the view.
        const int top = v->verticalScrollBar()->value();
        // Page height in device pixels is paper height in mm times dpi over 25.4 times zoom; for
        // example, 297 mm at 96 dpi and zoom 1 gives round(1122.5) = 1123.
        const int pageHeight = qRound(dm->rptTERSAState->prepare().paperMm.height() * v->logicalDpiY() / 25.4 * v->zoomFactor());
        // Page n is taken to start at (n-1)*(height+12), with 12 pixels between pages; the top may
        // miss that start by at most half a page plus the gap, so for page 2 at height 1123 the
        // start is 1135 and tops from 562 to 1708 pass.
        EXPECT_LE(std::abs(top - (page - 1) * (pageHeight + 12)), pageHeight / 2 + 12) << top;
    }

    void clickTool(QAction *a)
    {
        // Clicking the toolbar's own button for the action goes through the same path as a user's
        // click, instead of triggering the action directly.
        QWidget *button = preview->findChild<QToolBar *>()->widgetForAction(a);
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void wheel(int notches, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget *vp = preview->view()->viewport();
        const QPoint at = vp->rect().center();
        // One notch is 120 units of vertical angle delta, sent at the centre of the viewport;
        // positive values scroll up and negative values scroll down.
        QWheelEvent e(at, vp->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(vp, &e);
    }

    std::unique_ptr<TfrmPreview> preview;
    int count = 0;
};

TEST_F(PagingTest, ButtonsAndPageNumberFollowEveryWayOfChangingThePage)
{
    expectPage(1, "opened");
    clickTool(preview->actNext);
    expectPage(2, "Наступна");
    clickTool(preview->actLast);
    expectPage(count, "Остання");
    clickTool(preview->actPrior);
    expectPage(count - 1, "Попередня");
    clickTool(preview->actFirst);
    expectPage(1, "Перша");

    QTest::keyClick(preview.get(), Qt::Key_End);
    expectPage(count, "End");
    QTest::keyClick(preview.get(), Qt::Key_PageUp);
    expectPage(count - 1, "PgUp");
    QTest::keyClick(preview.get(), Qt::Key_Home);
    expectPage(1, "Home");
    QTest::keyClick(preview.get(), Qt::Key_PageDown);
    expectPage(2, "PgDown");

    QScrollBar *bar = preview->view()->verticalScrollBar();
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    expectPage(count, "scroll bar to the end");
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    expectPage(1, "scroll bar to the start");

    // The wheel, a few notches at a time, down to the end and back.
    int last = 1;
    // The loop is capped at 200 steps, so a wheel that never reaches the last page fails instead
    // of hanging; while scrolling down, the page number must never go back.
    for (int i = 0; i < 200 && last < count; ++i) {
        wheel(-3);
        const int now = preview->view()->currentPage();
        ASSERT_GE(now, last);
        last = now;
        expectPage(now, "wheel down");
    }
    EXPECT_EQ(last, count);
    for (int i = 0; i < 200 && last > 1; ++i) {
        wheel(3);
        last = preview->view()->currentPage();
        expectPage(last, "wheel up");
    }
    EXPECT_EQ(last, 1);
}

TEST_F(PagingTest, ZoomIsShownAndKeepsTheCurrentPage)
{
    TPreviewView *v = preview->view();
    const QString fitted = preview->lbZoom->text();
    // The label gives the zoom factor as a rounded percentage.
    EXPECT_EQ(fitted, QStringLiteral("Масштаб %1 %").arg(qRound(v->zoomFactor() * 100)));
    clickTool(preview->actNext);
    clickTool(preview->actNext);
    const double before = v->zoomFactor();
    clickTool(preview->actZoomIn);
    // Zooming in multiplies the factor by kZoomStep while the view stays on page 3.
    EXPECT_NEAR(v->zoomFactor(), before * TPreviewView::kZoomStep, 1e-9);
    EXPECT_EQ(preview->lbZoom->text(), QStringLiteral("Масштаб %1 %").arg(qRound(v->zoomFactor() * 100)));
    expectPage(3, "zoomed in");
    wheel(-1, Qt::ControlModifier);  // Ctrl+wheel towards the user: smaller
    EXPECT_NEAR(v->zoomFactor(), before, 1e-9);
    clickTool(preview->actPageWidth);
    EXPECT_EQ(v->zoomMode(), TPreviewView::FitToWidth);
    // For this page, fitting to width gives a larger factor than the fitted whole page.
    EXPECT_GT(v->zoomFactor(), before);
    expectPage(3, "page width");
    clickTool(preview->actWholePage);
    // Whole page returns to the factor the preview opened with, so the label text matches the one
    // read at the start.
    EXPECT_EQ(preview->lbZoom->text(), fitted);
    expectPage(3, "whole page");

    // Up to the largest zoom: the page is still drawn (in parts), text and all.
    for (int i = 0; i < 30; ++i)
        clickTool(preview->actZoomIn);
    EXPECT_DOUBLE_EQ(v->zoomFactor(), TPreviewView::kMaxZoom);
    EXPECT_EQ(preview->lbZoom->text(), QStringLiteral("Масштаб 800 %"));
    expectPage(3, "largest zoom");
    // Scrolling 600 pixels further before the grab checks a part of the page away from its top
    // edge.
    v->verticalScrollBar()->setValue(v->verticalScrollBar()->value() + 600);
    const QImage shown = v->viewport()->grab().toImage();
    int ink = 0;
    // Every second pixel in each direction is sampled; a gray value below 100 counts as ink, and
    // more than 50 such pixels must be found.
    for (int y = 0; y < shown.height(); y += 2)
        for (int x = 0; x < shown.width(); x += 2)
            ink += qGray(shown.pixel(x, y)) < 100;
    EXPECT_GT(ink, 50) << "nothing of the page at the largest zoom";
}

namespace {

// A printer list with no printers, whose print service reports running or not as given to the
// constructor.
class TNoPrinters : public TPrinterList {
public:
    explicit TNoPrinters(bool serviceRunning = true) : m_running(serviceRunning) {}
    QStringList printerNames() const override { return {}; }
    bool serviceRunning() const override { return m_running; }

private:
    bool m_running;
};

}  // namespace

TEST_F(PreviewTest, PrintingWithoutAPrinterOrAPrintThatCannotStartIsToldInUkrainian)
{
    TNoPrinters none;
    TfrmPreview preview(dm->rptRegCard->prepare(), nullptr, &none);
    preview.show();
    // A print dialog must not come up without a printer; one that does is closed and counted.
    int printDialogs = 0;
    // Every 10 ms, any visible print dialog is rejected and counted, so a wrongly shown dialog
    // cannot block the test.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QPrintDialog *>(w); d && d->isVisible()) {
                ++printDialogs;
                d->reject();
            }
    });
    closer.start(10);
    // "Друк" in a preview given these printers: one error, and no print dialog.
    auto printTells = [&](const TPrinterList &printers, const QString &start) {
        TfrmPreview shown(dm->rptRegCard->prepare(), nullptr, &printers);
        TDlgAnswerer messages({mrOk});
        shown.actPrint->trigger();
        EXPECT_EQ(printDialogs, 0);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].kind, mtError);
        EXPECT_TRUE(messages.shown[0].text.startsWith(start)) << messages.shown[0].text.toStdString();
    };
    printTells(none, QStringLiteral("На вашому робочому місці не встановлено жодного принтера"));
    // No printer listed because the print service that lists them is not running.
    printTells(TNoPrinters(false), QStringLiteral("Служба друку на вашому робочому місці не працює"));
    {
        // A printer whose job cannot even begin (its output cannot be opened).
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QStringLiteral("/nonexistent-folder/job.pdf"));
        TDlgAnswerer messages({mrOk});
        // printOn returns false when the job cannot begin, and it shows one error that names the
        // document by its caption.
        EXPECT_FALSE(preview.printOn(printer));
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].kind, mtError);
        EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("Не вдалося надрукувати документ «Картка»")))
            << messages.shown[0].text.toStdString();
    }
}

TEST(PrintJobMessageTest, EveryFateButPrintingNamesThePrinterAndTheDocument)
{
    // Every fate except Printing, each of which must produce a message.
    const PrintJobFate told[] = {PrintJobFate::Refused, PrintJobFate::Held, PrintJobFate::Aborted,
                                 PrintJobFate::Canceled, PrintJobFate::ServiceDown};
    QSet<QString> texts;
    for (PrintJobFate fate : told) {
        const QString text = PrintJobMessage(fate, QStringLiteral("Принтер-2"), QStringLiteral("Картка"));
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(text.contains(QStringLiteral("«Принтер-2»")));
        EXPECT_TRUE(text.contains(QStringLiteral("«Картка»")));
        texts.insert(text);
    }
    // Set size equal to the number of fates means each fate has its own distinct text.
    EXPECT_EQ(texts.size(), int(std::size(told)));
    // A job that is printing has nothing to report, so its message is empty.
    EXPECT_TRUE(PrintJobMessage(PrintJobFate::Printing, QStringLiteral("Принтер-2"), QStringLiteral("Картка")).isEmpty());
}
