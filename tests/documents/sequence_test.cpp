#include "fixture.h"

#include "core/report/report.h"
#include "documents/preview.h"
#include "documents/dochooks.h"
#include "documents/printsequence.h"
#include "ui/linklabel.h"
#include "wizard/mainform.h"
#include "ui/msgdlg.h"

#include <QApplication>
#include <QCursor>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

namespace {
const QString kAskInstruction = QStringLiteral("Інструкція щодо заповнення заяви-реєстраційної картки роздрукована?");
const QString kAskCard = QStringLiteral("Заява-реєстраційна картка роздрукована?");
const QString kAskSheet = QStringLiteral("Контрольно-інформаційний лист роздруковано?");
}  // namespace

// The applicant of a whole registration, with the directories the sequence composes from.
class SequenceTest : public DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        for (Table *t : {dm->mdKOATUU, dm->mdSchools, dm->mdRegCenters})
            dm->openTable(t);
        setStudent("SCID", QStringLiteral("{DCF42D30-378F-59E4-95CE-F3BBFF15207C}"));
        setStudent("PostIndex", QStringLiteral("03150"));
        setStudent("StreetType", 1);
        setStudent("StreetName", QStringLiteral("Велика Васильківська"));
        setStudent("HouseNum", QStringLiteral("100"));
        setStudent("FlatNum", QStringLiteral("5"));
        setStudent("DocType", 2);
        setStudent("BullLang", 2);
        for (int id : {1, 3}) {
            ASSERT_TRUE(dm->mdSubjects->locate("SubjID", id));
            dm->mdSubjects->setValue("Checked", 1);
            dm->mdSubjects->setValue("LangID", 1);
        }
        // As step 210 leaves them: the applicant's regional centre, and the document-type and
        // language rows somewhere else.
        dm->mdRegCenters->locate("RCID", dm->mdKOATUU->lookup("TerID", QStringLiteral("8036100000"), "RCID"));
        dm->mdDocTypes->first();
        dm->mdStudyLangs->first();
        dm->GetRegNum();
        forward.setEnabled(true);
        forward.setGeometry(700, 10, 110, 44);
        forward.show();
    }

    // Runs the sequence answering the questions in turn; every preview shown is closed at once
    // after its prepared pages are kept.
    void run(QList<int> answers)
    {
        TDlgAnswerer dlg(answers);
        TPreviewDriver previews([this](TfrmPreview &p) {
            shown << p.windowTitle();
            docs << p.document();
            windows << &p;
            p.actClose->trigger();
        });
        Step300btnPrintCardClick(&forward, [this] { ++wentForward; });
        for (const auto &s : dlg.shown)
            questions << s.text;
    }

    QString printed(const char *item) const
    {
        for (const ReportDocument &d : docs)
            if (d.tag == tagRegCard)
                return d.pages[0].find(QString::fromLatin1(item))->plainText();
        return QStringLiteral("<no card>");
    }

    QPushButton forward{QStringLiteral("Далі")};
    QStringList shown, questions;
    QVector<ReportDocument> docs;
    QList<const TfrmPreview *> windows;
    int wentForward = 0;
};

TEST_F(SequenceTest, NoToTheFirstQuestionShowsNeitherCardNorSheet)
{
    run({mrNo});
    EXPECT_EQ(shown, QStringList{QStringLiteral("Інструкція")});
    EXPECT_EQ(questions, QStringList{kAskInstruction});
    EXPECT_FALSE(forward.isEnabled());
    EXPECT_EQ(wentForward, 0);
}

TEST_F(SequenceTest, EachNoStopsThereAndDisablesForward)
{
    run({mrYes, mrNo});
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Інструкція"), QStringLiteral("Картка")}));
    EXPECT_FALSE(forward.isEnabled());

    forward.setEnabled(true);
    shown.clear();
    questions.clear();
    run({mrYes, mrYes, mrCancel});  // closing the question counts as "Ні"
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Інструкція"), QStringLiteral("Картка"), QStringLiteral("Опис")}));
    EXPECT_EQ(questions, (QStringList{kAskInstruction, kAskCard, kAskSheet}));
    EXPECT_FALSE(forward.isEnabled());
    EXPECT_EQ(wentForward, 0);
}

TEST_F(SequenceTest, ThreeYesGoForwardWithThePointerOnDali)
{
    forward.setEnabled(false);
    run({mrYes, mrYes, mrYes});
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Інструкція"), QStringLiteral("Картка"), QStringLiteral("Опис")}));
    EXPECT_TRUE(forward.isEnabled());
    EXPECT_EQ(wentForward, 1);
    EXPECT_EQ(QCursor::pos(), forward.mapToGlobal(QPoint(forward.width() / 2, forward.height() / 2)));
    // One window showed the three documents.
    ASSERT_EQ(windows.size(), 3);
    EXPECT_EQ(windows[1], windows[0]);
    EXPECT_EQ(windows[2], windows[0]);
}

TEST_F(SequenceTest, TheCardPrintsFromTheRowsAndValuesComputedBeforeIt)
{
    run({mrYes, mrYes, mrYes});
    EXPECT_EQ(printed("DocTypeName"), QStringLiteral("свідоцтво про народження"));
    EXPECT_EQ(printed("BullLang"), QStringLiteral("російська"));
    EXPECT_EQ(printed("FullAddress"),
              QStringLiteral("вул. Велика Васильківська, буд.100, кв.5, Голосіївський район міста, м.Київ, 03150"));
    EXPECT_TRUE(printed("FullSchoolInfo").startsWith(QStringLiteral("гімназія № 59"))) << printed("FullSchoolInfo").toStdString();
    EXPECT_EQ(printed("BarCode12.digits"), AddEAN13CheckDigit(QStringLiteral("12") + dm->mdStudent->text("RegNum")));
    // The sheet lists what GetOpys computed for this applicant.
    ASSERT_EQ(docs.size(), 3);
    EXPECT_EQ(docs[2].pages[0].find(QStringLiteral("row2.1"))->plainText(),
              QStringLiteral("Копія свідоцтва про народження"));
}

TEST_F(SequenceTest, TwoRunsPrintTheSameRegistrationNumber)
{
    const QString number = dm->mdStudent->text("RegNum");
    run({mrYes, mrYes, mrNo});
    const QString first = printed("cardNumber");
    docs.clear();
    run({mrYes, mrYes, mrYes});
    EXPECT_EQ(printed("cardNumber"), first);
    EXPECT_EQ(first, QStringLiteral("Реєстраційна картка № ") + number);
}

TEST_F(SequenceTest, BarcodeErrorStopsBeforeTheCard)
{
    setStudent("TerPlace", QStringLiteral("80361000AB"));
    forward.setEnabled(false);
    TDlgAnswerer dlg({mrYes, mrOk});
    TPreviewDriver previews([this](TfrmPreview &p) {
        shown << p.windowTitle();
        p.actClose->trigger();
    });
    Step300btnPrintCardClick(&forward, [this] { ++wentForward; });
    EXPECT_EQ(shown, QStringList{QStringLiteral("Інструкція")});
    ASSERT_EQ(dlg.shown.size(), 2);
    EXPECT_EQ(dlg.shown[1].kind, mtError);
    EXPECT_FALSE(forward.isEnabled());  // kept as it was
    EXPECT_EQ(wentForward, 0);
}

class Step310Test : public DocumentsTest {
protected:
    QString stored() const
    {
        return dm->mdProcess->lookup("PageTag", 310, "RTF").toString();
    }
};

TEST_F(Step310Test, FillsEveryPlaceholderKeepingItsFormatAndIsTheSameWhenShownAgain)
{
    setStudent("Umovi", 9);
    setStudent("Translate", 2);
    dm->GetOpys();
    const QString text = stored();
    ASSERT_TRUE(text.contains(QStringLiteral("@@RCNameR")));
    QTextBrowser viewer;
    Step310FillSheet(&viewer, text);
    const QString first = viewer.toPlainText();
    EXPECT_FALSE(first.contains(QStringLiteral("@@")));
    EXPECT_TRUE(first.contains(QStringLiteral("до Київського регіонального центру оцінювання якості освіти (а/с 37, м. Київ, 03150)")))
        << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("Заява-реєстраційна картка № 0123456789")));
    EXPECT_TRUE(first.contains(QStringLiteral("Висновок закладу охорони здоров'я")));
    // The address of the centre stays bold, as its placeholders were.
    const QTextCursor c = viewer.document()->find(QStringLiteral("а/с 37"));
    ASSERT_FALSE(c.isNull());
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
    // Rows 6 is empty: its line stays, blank.
    EXPECT_TRUE(first.contains(QStringLiteral("\n\n")));

    // Shown again after going back and changing nothing: the same text; the stored one unchanged.
    Step310FillSheet(&viewer, stored());
    EXPECT_EQ(viewer.toPlainText(), first);
    EXPECT_EQ(stored(), text);
}

// The sequence and the document-set page behind the real main window's controls.
class WizardPrintTest : public SequenceTest {
protected:
    void SetUp() override
    {
        SequenceTest::SetUp();
        // A passport: the step-200 check, run on the way, refuses a birth certificate at this age.
        setStudent("DocType", 1);
        InstallDocumentHooks();
        dm->mdProcess->first();
        frm = std::make_unique<TfrmMain>();
        frm->show();
        QApplication::processEvents();
        TDlgAnswerer none;  // a message on the way would be a fault: closed, and reported below
        while (TfrmMain::tagOf(frm->pcSteps->currentWidget()) < 300)
            frm->NavigateButtonClick(frm->btnForward);
        EXPECT_TRUE(none.shown.isEmpty()) << none.shown.value(0).text.toStdString();
    }
    void TearDown() override
    {
        frm.reset();
        TfrmMain::Hooks &h = TfrmMain::hooks();
        h.btnDoc1 = h.btnDoc2 = h.btnDoc3 = nullptr;
        h.printCard = nullptr;
        h.fillStep310Sheet = nullptr;
        SequenceTest::TearDown();
    }
    int step() const { return TfrmMain::tagOf(frm->pcSteps->currentWidget()); }
    void print(QList<int> answers)
    {
        TDlgAnswerer dlg(answers);
        TPreviewDriver previews([](TfrmPreview &p) { p.actClose->trigger(); });
        QTest::mouseClick(frm->Step300btnPrintCard, Qt::LeftButton);
    }

    std::unique_ptr<TfrmMain> frm;
};

TEST_F(WizardPrintTest, PrintButtonRunsTheSequenceAndStep310ShowsTheDocumentSet)
{
    ASSERT_EQ(step(), 300);
    EXPECT_FALSE(frm->btnForward->isEnabled());
    print({mrNo});
    EXPECT_EQ(step(), 300);
    EXPECT_FALSE(frm->btnForward->isEnabled());

    print({mrYes, mrYes, mrYes});
    ASSERT_EQ(step(), 310);
    EXPECT_EQ(dm->mdProcess->value("PageTag").toInt(), 310);
    EXPECT_EQ(QCursor::pos(), frm->btnForward->mapToGlobal(
                                  QPoint(frm->btnForward->width() / 2, frm->btnForward->height() / 2)));
    const QString sheet = frm->Step310reSheet->toPlainText();
    EXPECT_FALSE(sheet.contains(QStringLiteral("@@")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("Заява-реєстраційна картка № ") + dm->mdStudent->text("RegNum")));
    EXPECT_TRUE(sheet.contains(dm->mdRegCenters->text("RCNameR")));

    // Back to step 300 and forward again through the whole sequence: the same page.
    frm->NavigateButtonClick(frm->btnRewind);
    EXPECT_FALSE(frm->btnForward->isEnabled());
    print({mrYes, mrYes, mrYes});
    ASSERT_EQ(step(), 310);
    EXPECT_EQ(frm->Step310reSheet->toPlainText(), sheet);
}

// The side links over the real main window, on every step of a whole registration.
class WizardLinksTest : public WizardPrintTest {
protected:
    // What the wizard shows and holds: its step, the record, the step table's row, and every
    // control's enabled and visible state and current tab; one line each.
    std::string state() const
    {
        QStringList s{QStringLiteral("step %1 row %2 reg %3 in progress %4")
                          .arg(step())
                          .arg(dm->mdProcess->currentRow())
                          .arg(dm->mdStudent->text("RegNum"))
                          .arg(dm->RegInProgress)};
        for (int f = 0; f < dm->mdStudent->fieldCount(); ++f)
            s << dm->mdStudent->fields()[f].name + u'=' + dm->mdStudent->value(f).toString();
        for (const QWidget *w : frm->findChildren<QWidget *>()) {
            if (w->objectName().isEmpty())
                continue;
            QString line = QStringLiteral("%1 enabled %2 visible %3").arg(w->objectName()).arg(w->isEnabled()).arg(w->isVisibleTo(frm.get()));
            if (const auto *tabs = qobject_cast<const QTabWidget *>(w))
                line += QStringLiteral(" tab %1").arg(tabs->currentIndex());
            s << line;
        }
        return s.join(u'\n').toStdString();
    }
};

TEST_F(WizardLinksTest, EachLinkShowsItsDocumentOnEveryStepAndLeavesTheWizardAsItWas)
{
    // The set-up walked to step 300; start again from the first step.
    while (step() > 100)
        frm->NavigateButtonClick(frm->btnRewind);
    const struct {
        TLinkLabel *link;
        QString title;
        int tag;
    } links[] = {
        {frm->lbTERSAState, QStringLiteral("Положення про ТЕРСА 2013"), tagTERSAState},
        {frm->lbDoc2, QStringLiteral("Перелік захворювань"), tagSickList},
        {frm->lbDoc3, QStringLiteral("Довідка"), tagSchoolBlank},
    };
    QList<int> visited;
    for (;;) {
        visited << step();
        SCOPED_TRACE(step());
        for (const auto &l : links) {
            SCOPED_TRACE(l.title.toStdString());
            const std::string before = state();
            int shownTag = -1;
            TDlgAnswerer none;
            TPreviewDriver previews([&](TfrmPreview &p) {
                shownTag = p.document().tag;
                p.actClose->trigger();
            });
            QTest::mouseClick(l.link, Qt::LeftButton);
            EXPECT_EQ(previews.shown, QStringList{l.title});
            EXPECT_EQ(shownTag, l.tag);
            EXPECT_TRUE(none.shown.isEmpty());
            EXPECT_EQ(state(), before);
        }
        if (step() == 900)
            break;
        if (step() == 300)
            print({mrYes, mrYes, mrYes});
        else
            frm->NavigateButtonClick(frm->btnForward);
    }
    EXPECT_EQ(visited, (QList<int>{100, 110, 120, 200, 210, 220, 230, 300, 310, 900}));
}
