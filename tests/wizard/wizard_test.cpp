#include "wizardfixture.h"

#include "ui/linklabel.h"
#include "ui/msgdlg.h"
#include "wizard/processview.h"
#include "wizard/page200.h"
#include "wizard/page210.h"
#include "wizard/stepeditors.h"
#include "wizard/page230.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>
#include <QTextBrowser>

namespace {

const int kSteps[] = {100, 110, 120, 200, 210, 220, 230, 300, 310, 900};

QString visibleButtons(const TfrmMain &f)
{
    QStringList v;
    for (QWidget *b : {static_cast<QWidget *>(f.btnStart), static_cast<QWidget *>(f.btnRewind),
                       static_cast<QWidget *>(f.btnForward), static_cast<QWidget *>(f.btnFinish),
                       static_cast<QWidget *>(f.btnExit), static_cast<QWidget *>(f.btnAbout)})
        if (b->isVisibleTo(&f))
            v << b->objectName();
    return v.join(' ');
}

}  // namespace

TEST_F(WizardTest, WalksEveryStepForwardAndBackInStep)
{
    ASSERT_EQ(frm->pcSteps->count(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(frm->pcSteps->widget(i)->objectName(), QStringLiteral("tsStep%1").arg(kSteps[i]));
        EXPECT_EQ(TfrmMain::tagOf(frm->pcSteps->widget(i)), kSteps[i]);
    }
    const QString first = "btnStart btnExit btnAbout";
    const QString middle = "btnRewind btnForward btnExit btnAbout";
    const QString last = "btnFinish btnExit btnAbout";
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(kSteps[i]);
        EXPECT_EQ(step(), kSteps[i]);
        EXPECT_EQ(processStep(), kSteps[i]);
        EXPECT_EQ(visibleButtons(*frm), i == 0 ? first : i == 9 ? last : middle);
        frm->NavigateButtonClick(i == 0 ? frm->btnStart : frm->btnForward);
    }
    // Forward from the last step and back from the first do nothing.
    EXPECT_EQ(step(), 900);
    EXPECT_EQ(processStep(), 900);
    for (int i = 9; i >= 0; --i) {
        SCOPED_TRACE(kSteps[i]);
        EXPECT_EQ(step(), kSteps[i]);
        EXPECT_EQ(processStep(), kSteps[i]);
        frm->NavigateButtonClick(frm->btnRewind);
    }
    EXPECT_EQ(step(), 100);
    EXPECT_EQ(processStep(), 100);
    EXPECT_EQ(visibleButtons(*frm), first);
}

TEST_F(WizardTest, ButtonsHaveTheirCaptionsHintsPlacesAndTags)
{
    struct Case {
        TGlyphButton *b;
        const char *caption;
        const char *hint;
        QRect place;
        int tag;
    } cases[] = {
        {frm->btnExit, "  Вихід ", "Перервати процес та закрити програму", {23, 10, 82, 44}, -1},
        {frm->btnAbout, "Про програму", "Інформація про програму", {127, 10, 82, 44}, -1},
        {frm->btnRewind, "Повернутись", "", {556, 10, 110, 44}, -1},
        {frm->btnStart, "СТАРТ", "Почати роботу з програмою", {700, 10, 110, 44}, 1},
        {frm->btnForward, "Далі       ", "", {700, 10, 110, 44}, 1},
        {frm->btnFinish, "ФІНІШ", "Закрити програму", {700, 10, 110, 44}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.b->objectName().toStdString());
        EXPECT_EQ(c.b->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(c.b->toolTip(), QString::fromUtf8(c.hint));
        EXPECT_EQ(c.b->geometry(), c.place);
        EXPECT_EQ(TfrmMain::tagOf(c.b), c.tag);
        EXPECT_EQ(c.b->parentWidget(), frm->gbxButtons);
    }
    EXPECT_EQ(frm->size(), QSize(833, 515));
    EXPECT_TRUE(frm->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(frm->windowTitle(), QStringLiteral("ТЕРСА 2012 - Реєстрація"));
    EXPECT_FALSE(frm->grdProcess->isEnabled());
    EXPECT_EQ(frm->grdProcess->cursor().shape(), Qt::ForbiddenCursor);
    // Tab order: start, forward, back, finish, exit, About.
    EXPECT_EQ(frm->btnStart->nextInFocusChain(), frm->btnForward);
    EXPECT_EQ(frm->btnForward->nextInFocusChain(), frm->btnRewind);
    EXPECT_EQ(frm->btnRewind->nextInFocusChain(), frm->btnFinish);
    EXPECT_EQ(frm->btnFinish->nextInFocusChain(), frm->btnExit);
    EXPECT_EQ(frm->btnExit->nextInFocusChain(), frm->btnAbout);
}

TEST_F(WizardTest, StepListPicturesFollowTheCurrentStep)
{
    using PS = TfrmMain::PictureSet;
    auto sets = [&] {
        QString s;
        for (int r = 0; r < DM->mdProcess->rowCount(); ++r) {
            const PS p = frm->viewProcessImageIdxGetProperties(r);
            s += p == PS::Big ? 'B' : p == PS::Normal ? 'n' : 'g';
        }
        return s;
    };
    EXPECT_EQ(sets(), "Bggggggggg");
    goTo(220);
    EXPECT_EQ(sets(), "nnnnnBgggg");
    goTo(900);
    EXPECT_EQ(sets(), "nnnnnnnnnB");
    EXPECT_EQ(frm->viewProcessImageIdxGetProperties(-1), PS::Disabled);

    // What the list draws: the big picture and the bold dark-blue row for the current step only.
    QAbstractItemModel *m = frm->grdProcess->model();
    ASSERT_EQ(m->rowCount(), 10);
    for (int r = 0; r < 10; ++r) {
        SCOPED_TRACE(r);
        const bool current = r == 9;
        const QPixmap pm = m->index(r, 0).data(Qt::DecorationRole).value<QPixmap>();
        EXPECT_EQ(pm.size(), current ? QSize(24, 24) : QSize(16, 16));
        EXPECT_EQ(m->index(r, 1).data(Qt::FontRole).value<QFont>().bold(), current);
        EXPECT_EQ(m->index(r, 1).data(Qt::BackgroundRole).value<QColor>(),
                  current ? QColor(171, 197, 216) : QColor());
        EXPECT_EQ(m->index(r, 1).data(Qt::ForegroundRole).value<QColor>(), current ? QColor(0, 0, 113) : QColor());
    }
    EXPECT_EQ(m->index(9, 1).data().toString(), QStringLiteral("ФІНІШ"));
    // A step still to come is drawn grey, one already passed in colour: the same picture differs.
    const QImage passed = m->index(1, 0).data(Qt::DecorationRole).value<QPixmap>().toImage();
    goTo(100);
    const QImage toCome = m->index(1, 0).data(Qt::DecorationRole).value<QPixmap>().toImage();
    EXPECT_EQ(passed.size(), toCome.size());
    EXPECT_NE(passed, toCome);
    EXPECT_TRUE(toCome.allGray());
    EXPECT_FALSE(passed.allGray());
}

TEST_F(WizardTest, EnteringStepsSetsForwardAndFocus)
{
    EXPECT_EQ(frm->focusWidget(), frm->btnStart);
    goTo(110);
    EXPECT_TRUE(frm->btnForward->isEnabled());
    EXPECT_EQ(frm->focusWidget(), frm->btnForward);
    // Step 200 has nothing complete yet: "Далі" stays disabled and the region editor has the focus.
    goTo(200);
    EXPECT_FALSE(frm->btnForward->isEnabled());
    EXPECT_EQ(frm->focusWidget(), frm->tsStep200->Step200edRegion);
    goTo(220);
    EXPECT_TRUE(frm->btnForward->isEnabled());
    EXPECT_EQ(frm->focusWidget(), frm->btnForward) << qPrintable(frm->focusWidget()->objectName());
    goTo(300);
    EXPECT_FALSE(frm->btnForward->isEnabled());
    EXPECT_EQ(frm->focusWidget(), frm->Step300btnPrintCard);
}

TEST_F(WizardTest, ViewersShowTheStoredPageOfTheirStep)
{
    struct Case {
        int step;
        QTextBrowser *viewer;
        const char *text;
    } cases[] = {
        {100, frm->Step100reInfo, "ПРОГРАМА"},
        {110, frm->Step110reInfo, "Шановний абітурієнте,"},
        {120, frm->Step120reInfo, "Дві ідентичні фотокартки для документів розміром 3 х 4 см."},
        {220, frm->Step220reInfo, "Тест із світової літератури Ви можете скласти українською або російською мовою."},
        {300, frm->Step300reInfo, "Роздрукуйте:"},
        {310, frm->Step310reSheet, "@@name1 № @@RegNum"},
        {900, frm->Step900reInfo, "Роботу з програмою завершено"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.step);
        goTo(c.step);
        EXPECT_TRUE(c.viewer->isReadOnly());
        EXPECT_TRUE(c.viewer->toPlainText().contains(QString::fromUtf8(c.text)));
    }
    // Coming back shows the stored text again, whatever was done to the viewer.
    frm->Step310reSheet->setPlainText(QStringLiteral("змінено"));
    goTo(300);
    goTo(310);
    EXPECT_TRUE(frm->Step310reSheet->toPlainText().contains(QStringLiteral("@@RCNameR")));
    // Step 900's text starts with fifteen empty lines, under the flag.
    EXPECT_TRUE(frm->Step900reInfo->toPlainText().startsWith(QString(15, QLatin1Char('\n'))));
    EXPECT_EQ(frm->Step900imFlag->geometry(), QRect(174, 42, 256, 256));
}

TEST_F(WizardTest, BackToStartClearsRegistrationInProgress)
{
    goTo(110);
    DM->RegInProgress = true;  // as a drawn registration number leaves it
    goTo(100);
    EXPECT_FALSE(DM->RegInProgress);
    TDlgAnswerer answer;
    frm->btnExit->click();
    EXPECT_TRUE(answer.shown.isEmpty());
    EXPECT_FALSE(frm->isVisible());
}

TEST_F(WizardTest, ClosingAnUnfinishedRegistrationAsks)
{
    goTo(210);
    DM->RegInProgress = true;
    DM->mdStudent->setValue(QStringLiteral("Phones"), QStringLiteral("0441234567"));
    {
        TDlgAnswerer answer({mrNo});
        frm->btnExit->click();
        ASSERT_EQ(answer.shown.size(), 1);
        EXPECT_EQ(answer.shown[0].kind, mtConfirmation);
        EXPECT_EQ(answer.shown[0].text,
                  QStringLiteral("Процес створення заяви-реєстраційної картки не завершено!\rЗавершити роботу?"));
    }
    EXPECT_TRUE(frm->isVisible());
    EXPECT_EQ(step(), 210);
    EXPECT_EQ(DM->mdStudent->text(QStringLiteral("Phones")), QStringLiteral("0441234567"));
    {
        TDlgAnswerer answer({mrYes});
        frm->close();
        EXPECT_EQ(answer.shown.size(), 1);
    }
    EXPECT_FALSE(frm->isVisible());
}

TEST_F(WizardTest, FinishClosesWithoutAsking)
{
    goTo(900);
    DM->RegInProgress = true;
    TDlgAnswerer answer;
    frm->btnFinish->click();
    EXPECT_TRUE(answer.shown.isEmpty());
    EXPECT_FALSE(DM->RegInProgress);
    EXPECT_FALSE(frm->isVisible());
}

TEST_F(WizardTest, EnterInAStepEditorMovesTheFocus)
{
    goTo(200);
    Step200Page *p = frm->tsStep200;
    p->Step200edRegion->setFocus();
    for (QWidget *expected : {static_cast<QWidget *>(p->Step200edBirthDay), static_cast<QWidget *>(p->Step200edDocType)}) {
        QWidget *from = frm->focusWidget();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(from, &enter);
        EXPECT_TRUE(enter.isAccepted());
        EXPECT_TRUE(frm->focusWidget() == expected || expected->isAncestorOf(frm->focusWidget()))
            << "focus on " << qPrintable(frm->focusWidget()->objectName());
    }
    // Other keys reach the editor as usual.
    p->Step200edPhones->setFocus();
    QKeyEvent digit(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    QApplication::sendEvent(p->Step200edPhones, &digit);
    EXPECT_EQ(p->Step200edPhones->text(), QStringLiteral("5"));
    EXPECT_EQ(frm->focusWidget(), p->Step200edPhones);
}

TEST_F(WizardTest, DateEditorsAreTypedNeverPicked)
{
    // Plain line editors under the date pattern: no calendar, no buttons, nothing to pick.
    for (QLineEdit *d : {static_cast<QLineEdit *>(frm->tsStep200->Step200edBirthDay),
                         static_cast<QLineEdit *>(frm->tsStep210->Step210edOtherDate)}) {
        EXPECT_TRUE(d->findChildren<QAbstractButton *>().isEmpty());
        EXPECT_TRUE(d->validator() != nullptr);
    }
}

TEST_F(WizardTest, Step210EntryDocumentsBoxesAndFocus)
{
    Step210Page *p = frm->tsStep210;
    DM->mdStudent->setValue(QStringLiteral("BirthDay"), QDate(2000, 1, 1));
    DM->mdStudent->setValue(QStringLiteral("DocType"), 2);
    DM->mdStudent->setValue(QStringLiteral("RegType"), 109);
    p->Step210rbtHaveTranslate->setChecked(true);
    p->Step210rbtTranslateClick();
    p->Step210cbxSchool->setChecked(true);
    p->Step210cbxClick();
    goTo(210);
    EXPECT_EQ(p->Step210cbxDocs->text(),
              DM->mdDocTypes->lookup(QStringLiteral("DocTypeID"), 2, QStringLiteral("DocTypeName")).toString());
    EXPECT_TRUE(p->Step210cbxSchool->isVisibleTo(frm.get()));
    EXPECT_TRUE(p->Step210cbxSchool->isChecked());
    // No place chosen yet: the focus and the pointer go to "Вибрати".
    EXPECT_EQ(frm->focusWidget(), p->Step210btnGetAddress);
    QAbstractButton *get = p->Step210btnGetAddress;
    EXPECT_EQ(QCursor::pos(), get->mapToGlobal(QPoint(get->width() / 2, get->height() / 2)));

    // A category without the education document hides and unticks its box; Translate follows.
    p->Step210cbxDocs->setChecked(true);
    p->Step210cbxClick();
    DM->mdStudent->setValue(QStringLiteral("RegType"), 102);
    DM->mdStudent->setValue(QStringLiteral("TerPlace"), QStringLiteral("8000000000"));
    goTo(200);
    goTo(210);
    EXPECT_FALSE(p->Step210cbxSchool->isVisibleTo(frm.get()));
    EXPECT_FALSE(p->Step210cbxSchool->isChecked());
    EXPECT_EQ(DM->mdStudent->value(QStringLiteral("Translate")).toInt(), 1);
    EXPECT_EQ(frm->focusWidget(), p->Step210edPostIndex);

    // A document type that is not in the table leaves the caption as it was.
    const QString before = p->Step210cbxDocs->text();
    DM->mdStudent->setValue(QStringLiteral("DocType"), 99);
    goTo(200);
    goTo(210);
    EXPECT_EQ(p->Step210cbxDocs->text(), before);
}

TEST_F(WizardTest, LinksAndPrintButtonCallTheirHooks)
{
    QStringList calls;
    TfrmMain::Hooks saved = TfrmMain::hooks();
    TfrmMain::hooks() = {};
    TfrmMain::hooks().btnDoc1 = [&] { calls << "doc1"; };
    TfrmMain::hooks().btnDoc2 = [&] { calls << "doc2"; };
    TfrmMain::hooks().btnDoc3 = [&] { calls << "doc3"; };
    TfrmMain::hooks().about = [&] { calls << "about"; };
    TfrmMain::hooks().printCard = [&](TfrmMain &) { calls << "print"; };
    TfrmMain::hooks().fillStep310Sheet = [&](TfrmMain &) { calls << "sheet"; };
    for (TLinkLabel *l : {frm->lbTERSAState, frm->lbDoc2, frm->lbDoc3}) {
        const QPointF at(5, 5);
        QMouseEvent press(QEvent::MouseButtonPress, at, l->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(l, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, l->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(l, &release);
    }
    frm->btnAbout->click();
    goTo(300);
    frm->Step300btnPrintCard->click();
    goTo(310);
    TfrmMain::hooks() = saved;
    EXPECT_EQ(calls.join(' '), QStringLiteral("doc1 doc2 doc3 about print sheet"));
    EXPECT_EQ(frm->lbTERSAState->text(), QStringLiteral("Порядок проведення ТЕРСА  в 2013р."));
    EXPECT_EQ(frm->lbTERSAState->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(WizardTest, ShowingPutsThePointerOnStart)
{
    frm->hide();
    QCursor::setPos(1, 1);
    frm->show();
    EXPECT_EQ(QCursor::pos(), frm->btnStart->mapToGlobal(QPoint(55, 22)));
}

TEST_F(WizardTest, DraggingAPanelMovesTheWindow)
{
    for (QWidget *w : {static_cast<QWidget *>(frm->gbxButtons), frm->pcSteps->currentWidget()}) {
        SCOPED_TRACE(w->objectName().toStdString());
        const QPoint start = frm->pos();
        const QPointF at(300, 5);
        const QPoint grab = w->mapToGlobal(at.toPoint());
        QMouseEvent press(QEvent::MouseButtonPress, at, QPointF(grab), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(w, &press);
        const QPoint to = grab + QPoint(-40, 25);
        QMouseEvent move(QEvent::MouseMove, QPointF(w->mapFromGlobal(to)), QPointF(to), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(w, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(w->mapFromGlobal(to)), QPointF(to), Qt::LeftButton,
                            Qt::NoButton, {});
        QApplication::sendEvent(w, &release);
        EXPECT_EQ(frm->pos(), start + QPoint(-40, 25));
    }
}

TEST_F(WizardTest, OrdinaryEditionOffersTheCategoryAndTheAddress)
{
    EXPECT_EQ(frm->tsStep200->Step200lbRegName->text(), QStringLiteral("Укажіть назву регіону, у якому Ви проживаєте:"));
    EXPECT_TRUE(frm->tsStep200->Step200edRegType->isEnabled());
    EXPECT_TRUE(DM->mdStudent->isNull(QStringLiteral("RegType")));
    EXPECT_TRUE(frm->tsStep210->Step210gbxAddress->isEnabled());
    EXPECT_TRUE(frm->tsStep210->Step210edPostIndex->isEnabled());
}
