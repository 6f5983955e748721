// What the application object does for every window: a failed handler is told and survived,
// Enter presses the focused button, the focus mark shows from the start.
#include "app/application.h"
#include "core/report/report.h"
#include "documents/preview.h"
#include "ui/linklabel.h"
#include "ui/doalogform.h"
#include "ui/msgdlg.h"
#include "wizardfixture.h"

#include <QPushButton>
#include <QStyleOptionButton>
#include <QFileDialog>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <stdexcept>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

TApplication *app() { return qobject_cast<TApplication *>(QCoreApplication::instance()); }

// Qt's widget code is built without exceptions: one that crosses its event delivery on the way
// to the guard skips the clean-up of Qt's own frames and leaves that event's temporaries behind
// (a few hundred bytes a failure). The guard trades that for a program that goes on; while the
// failing clicks are delivered and told, the leak checker is told to overlook what they allocate.
struct QtLeftoversOverlooked {
#if defined(__SANITIZE_ADDRESS__)
    QtLeftoversOverlooked() { __lsan_disable(); }
    ~QtLeftoversOverlooked() { __lsan_enable(); }
#endif
};

TEST_F(WizardTest, AFailedHandlerIsToldAndTheWizardGoesOn)
{
    ASSERT_NE(app(), nullptr);
    // The failure of the report: a write to a record that has no current row.
    TfrmMain::Hooks saved = TfrmMain::hooks();
    TfrmMain::hooks().about = [] {
        Table t{"mdStudent", {{"DocType", FieldType::Integer, 0}}};
        t.setValue("DocType", 1);
    };
    DM->mdStudent->setValue("Phones", QStringLiteral("0501234567"));
    const int failuresBefore = app()->failureCount();
    {
        TDlgAnswerer answer({mrOk, mrOk});
        const QtLeftoversOverlooked failingClicks;
        QTest::mouseClick(frm->btnAbout, Qt::LeftButton);
        QTRY_COMPARE(answer.shown.size(), 1);
        EXPECT_EQ(answer.shown[0].kind, mtError);
        EXPECT_EQ(answer.shown[0].text, TApplication::failureText());
        // A second failure is told again: the guard is not used up.
        QTest::mouseClick(frm->btnAbout, Qt::LeftButton);
        QTRY_COMPARE(answer.shown.size(), 2);
    }
    TfrmMain::hooks() = saved;
    EXPECT_EQ(app()->failureCount(), failuresBefore + 2);
    EXPECT_TRUE(frm->isVisible());
    EXPECT_EQ(DM->mdStudent->text("Phones"), QStringLiteral("0501234567")) << "the record is kept";
    QTest::mouseClick(frm->btnStart, Qt::LeftButton);
    EXPECT_EQ(step(), 110) << "the wizard still answers";
}

TEST_F(WizardTest, EnterPressesTheFocusedButton)
{
    struct Case {
        const char *what;
        int key;
        Qt::KeyboardModifiers mods;
        bool autoRepeat;
        int stepAfter;
    } cases[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier, false, 110},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, false, 110},
        {"a held key's repeat presses nothing more", Qt::Key_Return, Qt::NoModifier, true, 100},
        {"Ctrl+Return is not Enter", Qt::Key_Return, Qt::ControlModifier, false, 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        goTo(100);
        frm->activateWindow();
        frm->btnStart->setFocus();
        ASSERT_TRUE(frm->btnStart->hasFocus());
        QKeyEvent press(QEvent::KeyPress, c.key, c.mods, QString(), c.autoRepeat);
        QApplication::sendEvent(frm->btnStart, &press);
        EXPECT_EQ(step(), c.stepAfter);
    }
    // Further on: "Далі" on step 110, and back with "Повернутись".
    goTo(110);
    frm->btnForward->setFocus();
    QTest::keyClick(frm->btnForward, Qt::Key_Return);
    EXPECT_EQ(step(), 120);
    frm->btnRewind->setFocus();
    QTest::keyClick(frm->btnRewind, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(step(), 110);
}

// After the print sequence the keyboard leads on by itself: "Далі" on step 310, "ФІНІШ" on 900,
// and Tab never stays inside a page text.
TEST_F(WizardTest, KeyboardLeadsOnFromTheDocumentSetToTheFinish)
{
    TfrmMain::Hooks saved = TfrmMain::hooks();
    // The sequence as it ends: every document confirmed, then one step on.
    TfrmMain::hooks().printCard = [](TfrmMain &w) { w.NavigateButtonClick(w.btnForward); };
    goTo(300);
    frm->activateWindow();
    frm->Step300btnPrintCard->setFocus();
    QTest::keyClick(frm->Step300btnPrintCard, Qt::Key_Space);
    TfrmMain::hooks() = saved;
    ASSERT_EQ(step(), 310);
    EXPECT_EQ(QApplication::focusWidget(), frm->btnForward);

    frm->Step310reSheet->setFocus();
    QTest::keyClick(frm->Step310reSheet, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), frm->Step310reSheet) << "Tab stayed in the page text";

    frm->btnForward->setFocus();
    QTest::keyClick(frm->btnForward, Qt::Key_Space);
    ASSERT_EQ(step(), 900);
    EXPECT_EQ(QApplication::focusWidget(), frm->btnFinish);
}

TEST_F(WizardTest, EnterAnswersTheDialogButtonTheUserTabbedTo)
{
    int answer = -1;
    bool atOnceLeftOpen = false;
    TDlgAnswerer script([&](TfrmDoalog &d) {
        QTest::keyClick(d.focusWidget(), Qt::Key_Return);  // at once: nothing
        atOnceLeftOpen = d.isVisible();
        QTest::keyClick(d.focusWidget(), Qt::Key_Tab);  // "Ні"
        QTest::keyClick(d.focusWidget(), Qt::Key_Tab);  // "Так"
        if (d.focusWidget() != d.bYes) {
            ADD_FAILURE() << "focus on " << qPrintable(d.focusWidget()->objectName());
            d.close();
            return;
        }
        QTest::keyClick(d.focusWidget(), Qt::Key_Return);
        if (d.isVisible()) {
            ADD_FAILURE() << "Enter left the dialog open";
            d.close();
        }
    });
    answer = TfrmDoalog::Dlg(QStringLiteral("Завершити роботу?"), mtConfirmation);
    EXPECT_TRUE(atOnceLeftOpen);
    EXPECT_EQ(answer, mrYes);
}

TEST_F(WizardTest, TheFocusedButtonShowsItsMarkFromTheStart)
{
    // No Tab pressed in this window yet.
    frm->btnStart->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(frm->btnStart->hasFocus());
    QStyleOptionButton opt;
    opt.initFrom(frm->btnStart);
    EXPECT_TRUE(opt.state & QStyle::State_HasFocus);
    EXPECT_TRUE(opt.state & QStyle::State_KeyboardFocusChange) << "the style would draw no focus mark";
}

}  // namespace

namespace {

// The pointer a widget shows: Qt skips a disabled widget's own and takes the nearest enabled
// ancestor's that has one set.
Qt::CursorShape shownCursor(QWidget *w)
{
    for (; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (w->isEnabled() && w->testAttribute(Qt::WA_SetCursor))
            return w->cursor().shape();
    return Qt::ArrowCursor;
}

// Share of the pixels of a widget's bottom row drawn in the colour of the rule under a link.
double ruledShare(QWidget *w)
{
    const QImage img = w->grab().toImage();
    int ruled = 0;
    const int y = img.height() - 1;
    for (int x = 0; x < img.width(); ++x)
        ruled += QColor(img.pixel(x, y)) == QColor(160, 180, 205);
    return double(ruled) / img.width();
}

}  // namespace

TEST_F(WizardTest, StepListShowsTheNotAllowedPointerAndTheFirstTwoLinksARule)
{
    EXPECT_EQ(shownCursor(frm->grdProcess->viewport()), Qt::ForbiddenCursor);
    EXPECT_EQ(shownCursor(frm->lbDoc2), Qt::PointingHandCursor);
    EXPECT_GT(ruledShare(frm->lbTERSAState), 0.9);
    EXPECT_GT(ruledShare(frm->lbDoc2), 0.9);
    EXPECT_LT(ruledShare(frm->lbDoc3), 0.1);
}

TEST_F(WizardTest, AboutPreviewAndSaveDialogOpenOverTheMainWindow)
{
    // Another window has the keyboard when the user clicks back into the wizard's button.
    QWidget other;
    other.setObjectName(QStringLiteral("other"));
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_EQ(QApplication::activeWindow(), &other);

    struct Case {
        const char *what;
        std::function<void()> open;
    } cases[] = {
        {"About box", [this] { frm->btnAboutClick(); }},
        {"preview", [] { ShowReport(*DM->rptSchoolBlank); }},
        {"save dialog", [] { DM->frxPDFExport1BeginExport(0); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QApplication::setActiveWindow(&other);
        QWidget *parent = nullptr;
        bool seen = false;
        QTimer::singleShot(0, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            seen = true;
            parent = modal->parentWidget();
            modal->close();
        });
        c.open();
        EXPECT_TRUE(seen);
        EXPECT_EQ(parent, frm.get());
    }
    EXPECT_EQ(DM->SVD->parentWidget(), nullptr) << "the save dialog goes back to the data module";
}
