#include "steps/stepfixture.h"

#include "core/steprules.h"
#include "wizard/page210.h"
#include "wizard/steppage.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>

using namespace steptest;

namespace {

const QString kAromatne = QStringLiteral("0120480401");

struct Step210 : ::testing::Test {
    Hosted<Step210Page> h;
    Step210Page &p = *h.page;
    QVariant pickedPlace;
    QString pickerRegion;

    Step210()
    {
        p.setClock(fixedNow);
        p.setAddressPicker([this](const QVariant &, const QString &region) {
            pickerRegion = region;
            return pickedPlace;
        });
        DM->mdStudent->setValue("BirthDay", QDate(1995, 5, 10));
        DM->mdStudent->setValue("RegType", 101);
    }

    void pickPlace(const QVariant &terID)
    {
        pickedPlace = terID;
        activate(&p);
        QTest::mouseClick(p.Step210btnGetAddress, Qt::LeftButton);
    }

    // Place, code, street and house; both questions answered "Ні".
    void fillComplete()
    {
        pickPlace(kAromatne);
        typeAndLeave(p.Step210edPostIndex, QStringLiteral("98400"));
        choose(p.Step210edStreetType, 1);
        typeInto(p.Step210edStreetName, QStringLiteral("Садова"));
        typeInto(p.Step210edHouseNum, QStringLiteral("12а"));
        QTest::mouseClick(p.Step210rbtWithOutConclusion, Qt::LeftButton);
        QTest::mouseClick(p.Step210rbtNoTranslate, Qt::LeftButton);
    }
};

TEST_F(Step210, PlaceFromThePickerIsShownAndStored)
{
    DM->CurrRegID = QStringLiteral("01");
    pickPlace(kAromatne);
    EXPECT_EQ(pickerRegion, QStringLiteral("01"));
    EXPECT_EQ(field("TerPlace").toString(), kAromatne);
    EXPECT_EQ(p.Step210mTerAddress->toPlainText(),
              QStringLiteral("с.Ароматне, Бахчисарайський район, Автономна Республіка Крим"));
    EXPECT_EQ(focused(&p), p.Step210edPostIndex);
    pickPlace(QVariant());
    EXPECT_TRUE(field("TerPlace").isNull());
    EXPECT_EQ(p.Step210mTerAddress->toPlainText(), QStringLiteral("<Не визначено>"));
    EXPECT_EQ(focused(&p), p.Step210btnGetAddress);
}

TEST_F(Step210, PostalCodeOfFourDigitsIsRefusedOnLeaving)
{
    for (const char *typed : {"9500", ""}) {
        SCOPED_TRACE(typed);
        TDlgAnswerer dlg({mrOk});
        typeInto(p.Step210edPostIndex, QStringLiteral("1"));
        typeInto(p.Step210edPostIndex, QString::fromLatin1(typed));
        if (!*typed)
            QTest::keyClick(p.Step210edPostIndex, Qt::Key_Backspace);
        leave(p.Step210edPostIndex);
        ASSERT_EQ(dlg.shown.size(), 1);
        EXPECT_EQ(dlg.shown[0].kind, mtError);
        EXPECT_EQ(dlg.shown[0].text, QStringLiteral("Невірний поштовий індекс!"));
        EXPECT_TRUE(p.Step210edPostIndex->text().isEmpty());
        EXPECT_TRUE(field("PostIndex").isNull());
        EXPECT_EQ(focused(&p), p.Step210edPostIndex);
    }
    TDlgAnswerer dlg;
    typeAndLeave(p.Step210edPostIndex, QStringLiteral("9a5-0012"));  // only five digits go in
    EXPECT_TRUE(dlg.shown.isEmpty());
    EXPECT_EQ(field("PostIndex").toString(), QStringLiteral("95001"));
}

TEST_F(Step210, PastedPostalCodeLosesItsBlanksOrIsRefusedWithAWord)
{
    const struct {
        const char *pasted;
        const char *kept;
        bool told;
    } cases[] = {
        {" 07400 ", "07400", false},
        {"07 400\n", "07400", false},
        {"074001", "", true},
        {"07400, Бровари", "", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pasted);
        p.Step210edPostIndex->setAndPost(QVariant());
        TDlgAnswerer dlg({mrOk, mrOk});
        pasteInto(p.Step210edPostIndex, QString::fromUtf8(c.pasted));
        EXPECT_EQ(p.Step210edPostIndex->text(), QString::fromUtf8(c.kept));
        if (c.told) {
            ASSERT_FALSE(dlg.shown.isEmpty());
            EXPECT_EQ(dlg.shown[0].kind, mtWarning);
            EXPECT_TRUE(dlg.shown[0].text.startsWith(QStringLiteral("Поштовий індекс складається з п'яти цифр."))) << texts(dlg.shown).toStdString();
        }
        else {
            EXPECT_TRUE(dlg.shown.isEmpty()) << texts(dlg.shown).toStdString();
            leave(p.Step210edPostIndex);
            EXPECT_EQ(field("PostIndex").toString(), QString::fromUtf8(c.kept));
        }
    }
}

TEST_F(Step210, AddressCompleteness)
{
    struct {
        const char *name;
        int streetType;
        const char *street, *house;
        bool complete;
    } cases[] = {
        {"no street, house", 0, "", "5", true},
        {"no street, no house", 0, "", "", false},
        {"street, no house", 1, "Шкільна", "", true},
        {"street of blanks", 1, "   ", "7", false},
    };
    fillComplete();
    ASSERT_TRUE(h.forward->isEnabled());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        choose(p.Step210edStreetType, c.streetType);
        if (c.streetType != 0)
            typeInto(p.Step210edStreetName, QString::fromUtf8(c.street));
        p.Step210edHouseNum->clear();
        typeInto(p.Step210edHouseNum, QString::fromUtf8(c.house));
        QTest::keyClick(p.Step210edHouseNum, Qt::Key_Space);
        QTest::keyClick(p.Step210edHouseNum, Qt::Key_Backspace);
        EXPECT_EQ(h.forward->isEnabled(), c.complete);
    }
}

TEST_F(Step210, StreetTypeZeroClearsAndDisablesTheStreetName)
{
    fillComplete();
    ASSERT_EQ(field("StreetName").toString(), QStringLiteral("Садова"));
    choose(p.Step210edStreetType, 0);
    EXPECT_TRUE(field("StreetName").isNull());
    EXPECT_TRUE(p.Step210edStreetName->text().isEmpty());
    EXPECT_FALSE(p.Step210edStreetName->isEnabled());
    EXPECT_TRUE(p.Step210edHouseNum->isEnabled());
    EXPECT_TRUE(h.forward->isEnabled());  // the house number carries the address
    choose(p.Step210edStreetType, 4);
    EXPECT_TRUE(p.Step210edStreetName->isEnabled());
    EXPECT_FALSE(h.forward->isEnabled());  // a street type needs its street name
}

TEST_F(Step210, HouseAndFlatAreUpperCasedAsTyped)
{
    choose(p.Step210edStreetType, 1);
    typeInto(p.Step210edHouseNum, QStringLiteral("12а/б"));
    typeInto(p.Step210edFlatNum, QStringLiteral("3k"));
    EXPECT_EQ(p.Step210edHouseNum->text(), QStringLiteral("12А/Б"));
    EXPECT_EQ(field("HouseNum").toString(), QStringLiteral("12А/Б"));
    EXPECT_EQ(field("FlatNum").toString(), QStringLiteral("3K"));
}

// Pasted text (Ctrl+V) reaches the record without line breaks, tabs, direction overrides or
// half characters: any of them would move or garble the printed card.
TEST_F(Step210, PastedTextIsOneCleanLineOfTheFieldsWidth)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    fillComplete();
    QTest::mouseClick(p.Step210rbtHaveConclusion, Qt::LeftButton);
    struct Case {
        FieldLineEdit *editor;
        const char *field;
        QString pasted, kept;
    } cases[] = {
        {p.Step210edStreetName, "StreetName", QStringLiteral("Садова") + QString(5, u'\n'), QStringLiteral("Садова     ")},
        {p.Step210edStreetName, "StreetName", QStringLiteral("Садова\t\r\n1"), QStringLiteral("Садова   1")},
        {p.Step210edStreetName, "StreetName", QStringLiteral("Садова \u202Eавов止"), QStringLiteral("Садова авов")},
        {p.Step210edStreetName, "StreetName", QString(49, u'я') + emoji, QString(49, u'я')},
        {p.Step210edStreetName, "StreetName", QString(48, u'я') + emoji + u'я', QString(49, u'я')},
        {p.Step210edHouseNum, "HouseNum", QStringLiteral("12а\n\u200Bб"), QStringLiteral("12А Б")},
        {p.Step210edFlatNum, "FlatNum", QStringLiteral("5\u2066\r"), QStringLiteral("5 ")},
        {p.Step210edOtherNum, "ConclusionNum", QStringLiteral("17/45\n\n"), QStringLiteral("17/45  ")},
        {p.Step210edOtherNum, "ConclusionNum", QString(60, u'7'), QString(50, u'7')},
        // Every spelling of the apostrophe is kept, as the one the directories write.
        {p.Step210edStreetName, "StreetName", QStringLiteral("Обʼїзна"), QStringLiteral("Об'їзна")},
        {p.Step210edStreetName, "StreetName", QStringLiteral("Об’їзна"), QStringLiteral("Об'їзна")},
        {p.Step210edHouseNum, "HouseNum", QStringLiteral("5ʻа"), QStringLiteral("5'А")},
        {p.Step210edOtherNum, "ConclusionNum", QStringLiteral("Пʼ-17"), QStringLiteral("П'-17")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pasted.toStdString());
        c.editor->clear();
        QGuiApplication::clipboard()->setText(c.pasted);
        activate(c.editor);
        QTest::keyClick(c.editor, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(c.editor->text(), c.kept);
        EXPECT_EQ(field(c.field).toString(), c.kept);
    }
}

// Ukrainian layouts give the apostrophe as U+02BC, which the record's character set lacks: typed,
// it must not vanish from the word.
TEST_F(Step210, ApostropheTypedOnAUkrainianLayoutStaysInTheWord)
{
    choose(p.Step210edStreetType, 1);
    typeInto(p.Step210edStreetName, QStringLiteral("Обʼїзна"));
    EXPECT_EQ(field("StreetName").toString(), QStringLiteral("Об'їзна"));
    typeInto(p.Step210edHouseNum, QStringLiteral("5ʼа"));
    EXPECT_EQ(field("HouseNum").toString(), QStringLiteral("5'А"));
}

TEST_F(Step210, EachYesForConditionsAsksForTheConclusionAnew)
{
    fillComplete();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        QTest::mouseClick(p.Step210rbtHaveConclusion, Qt::LeftButton);
        EXPECT_EQ(field("Umovi").toInt(), 9);
        EXPECT_EQ(DM->mdUmovi->value("UMID").toInt(), 9);
        EXPECT_TRUE(p.Step210edOtherNum->isEnabled());
        EXPECT_TRUE(p.Step210edOtherNum->text().isEmpty());
        EXPECT_TRUE(p.Step210edOtherDate->text().isEmpty());
        EXPECT_TRUE(field("ConclusionNum").isNull());
        EXPECT_TRUE(field("ConclusionDate").isNull());
        EXPECT_EQ(focused(&p), p.Step210edOtherNum);
        EXPECT_FALSE(h.forward->isEnabled());
        typeInto(p.Step210edOtherNum, QStringLiteral("17/45"));
        EXPECT_FALSE(h.forward->isEnabled());
        typeAndLeave(p.Step210edOtherDate, QStringLiteral("01.10.2012"));
        EXPECT_EQ(field("ConclusionNum").toString(), QStringLiteral("17/45"));
        EXPECT_EQ(field("ConclusionDate").toDate(), QDate(2012, 10, 1));
        EXPECT_TRUE(h.forward->isEnabled());

        QTest::mouseClick(p.Step210rbtWithOutConclusion, Qt::LeftButton);
        EXPECT_EQ(field("Umovi").toInt(), 0);
        EXPECT_TRUE(field("ConclusionNum").isNull());
        EXPECT_TRUE(field("ConclusionDate").isNull());
        EXPECT_FALSE(p.Step210edOtherNum->isEnabled());
        EXPECT_FALSE(p.Step210lbOtherDate->isEnabled());
        // Unbound while "Ні": typing cannot reach the record.
        EXPECT_FALSE(p.Step210edOtherNum->isBound());
        EXPECT_TRUE(h.forward->isEnabled());
    }
}

TEST_F(Step210, ConclusionNumberOfBlanksIsNoNumber)
{
    fillComplete();
    QTest::mouseClick(p.Step210rbtHaveConclusion, Qt::LeftButton);
    typeAndLeave(p.Step210edOtherDate, QStringLiteral("01.10.2012"));
    typeInto(p.Step210edOtherNum, QStringLiteral("   "));
    EXPECT_TRUE(field("ConclusionNum").isNull());
    EXPECT_FALSE(h.forward->isEnabled());
}

TEST_F(Step210, ConclusionDateLimits)
{
    fillComplete();
    QTest::mouseClick(p.Step210rbtHaveConclusion, Qt::LeftButton);
    typeInto(p.Step210edOtherNum, QStringLiteral("5"));
    const struct {
        const char *typed;
        const char *message;  // nullptr: accepted
    } cases[] = {
        {"10.05.1995", nullptr},  // the birth date
        {"14.11.2012", nullptr},  // today
        {"09.05.1995", "Неправильна дата!"},
        {"15.11.2012", "Неправильна дата!"},
        {"31.02.2013", "Неправильно введена дата!"},
        {"01.10.201", "Неправильна дата!"},  // does not fit dd.mm.yyyy
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        TDlgAnswerer dlg({mrOk});
        typeAndLeave(p.Step210edOtherDate, QString::fromLatin1(c.typed));
        if (c.message) {
            ASSERT_EQ(dlg.shown.size(), 1);
            EXPECT_EQ(dlg.shown[0].text, QString::fromUtf8(c.message));
            EXPECT_TRUE(p.Step210edOtherDate->text().isEmpty());
            EXPECT_TRUE(field("ConclusionDate").isNull());
            EXPECT_EQ(focused(&p), p.Step210edOtherDate);
            EXPECT_FALSE(h.forward->isEnabled());
        } else {
            EXPECT_TRUE(dlg.shown.isEmpty()) << texts(dlg.shown).toStdString();
            EXPECT_EQ(field("ConclusionDate").toDate(), QDate::fromString(c.typed, "dd.MM.yyyy"));
            EXPECT_TRUE(h.forward->isEnabled());
        }
    }
}

TEST_F(Step210, ForeignDocumentsGiveTranslate)
{
    DM->mdStudent->setValue("RegType", 109);
    p.enterStep();
    fillComplete();
    ASSERT_TRUE(p.Step210cbxSchool->isVisible());
    auto click = [](QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); };
    struct {
        const char *step;
        std::function<void()> act;
        int translate;
        bool forward, boxesEnabled;
    } steps[] = {
        {"Так, no box", [&] { click(p.Step210rbtHaveTranslate); }, 0, false, true},
        {"school box", [&] { click(p.Step210cbxSchool); }, 2, true, true},
        {"both boxes", [&] { click(p.Step210cbxDocs); }, 3, true, true},
        {"Ні", [&] { click(p.Step210rbtNoTranslate); }, 0, true, false},
        {"Так again", [&] { click(p.Step210rbtHaveTranslate); }, 3, true, true},
        {"identity box only", [&] { click(p.Step210cbxSchool); }, 1, true, true},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        EXPECT_EQ(field("Translate").toInt(), s.translate);
        EXPECT_EQ(h.forward->isEnabled(), s.forward);
        EXPECT_EQ(p.Step210cbxDocs->isEnabled(), s.boxesEnabled);
        EXPECT_EQ(p.Step210cbxSchool->isEnabled(), s.boxesEnabled);
    }
    // Disabled by "Ні", the boxes keep their ticks.
    click(p.Step210cbxSchool);
    click(p.Step210rbtNoTranslate);
    EXPECT_TRUE(p.Step210cbxDocs->isChecked());
    EXPECT_TRUE(p.Step210cbxSchool->isChecked());
}

TEST_F(Step210, EnteringTheStepSetsTheDocumentBoxes)
{
    struct {
        int regType;
        QVariant docType;
        bool schoolBox;
        const char *docsCaption;
    } cases[] = {
        {101, 1, false, "паспорт"},
        {109, 2, true, "свідоцтво про народження"},
        {102, 3, false, "інший паспортний документ"},
        {103, QVariant(), false, "інший паспортний документ"},  // no document: caption kept
    };
    // Young enough for a birth certificate: the record rules would refuse it otherwise.
    DM->mdStudent->setValue("BirthDay", QDate(1997, 5, 10));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.regType);
        DM->mdStudent->setValue("RegType", c.regType);
        DM->mdStudent->setValue("DocType", c.docType);
        p.enterStep();
        EXPECT_EQ(p.Step210cbxSchool->isVisible(), c.schoolBox);
        EXPECT_EQ(p.Step210cbxDocs->text(), QString::fromUtf8(c.docsCaption));
    }
}

TEST_F(Step210, HidingTheSchoolBoxUnticksItAndRechecks)
{
    DM->mdStudent->setValue("RegType", 109);
    p.enterStep();
    fillComplete();
    QTest::mouseClick(p.Step210rbtHaveTranslate, Qt::LeftButton);
    QTest::mouseClick(p.Step210cbxSchool, Qt::LeftButton, {}, QPoint(6, 10));
    ASSERT_EQ(field("Translate").toInt(), 2);
    ASSERT_TRUE(h.forward->isEnabled());
    DM->mdStudent->setValue("RegType", 101);  // back on step 200, another category
    p.enterStep();
    EXPECT_FALSE(p.Step210cbxSchool->isVisible());
    EXPECT_FALSE(p.Step210cbxSchool->isChecked());
    EXPECT_EQ(field("Translate").toInt(), 0);
    EXPECT_FALSE(h.forward->isEnabled());  // "Так" with no box left
}

TEST_F(Step210, CompleteAddressMakesTheRegionalCentreCurrent)
{
    DM->mdRegCenters->first();
    ASSERT_NE(DM->mdRegCenters->value("RCID").toInt(), 9);
    fillComplete();
    ASSERT_TRUE(h.forward->isEnabled());
    EXPECT_EQ(DM->mdRegCenters->value("RCID").toInt(), 9);
}

TEST_F(Step210, EnteringFocusesTheMissingChoice)
{
    p.enterStep();
    EXPECT_EQ(focused(&p), p.Step210btnGetAddress);
    pickPlace(kAromatne);
    p.enterStep();
    EXPECT_EQ(focused(&p), p.Step210edPostIndex);
    fillComplete();
    p.enterStep();
    EXPECT_EQ(focused(&p), h.forward);
}

TEST_F(Step210, EveryChangeDrawsANewRegistrationNumber)
{
    RegNumWatch regNum;
    pickPlace(kAromatne);
    EXPECT_TRUE(regNum.fresh());
    typeAndLeave(p.Step210edPostIndex, QStringLiteral("98400"));
    EXPECT_TRUE(regNum.fresh());
    choose(p.Step210edStreetType, 1);
    EXPECT_TRUE(regNum.fresh());
    typeInto(p.Step210edStreetName, QStringLiteral("Л"));
    EXPECT_TRUE(regNum.fresh());
    QTest::mouseClick(p.Step210rbtNoTranslate, Qt::LeftButton);
    EXPECT_TRUE(regNum.fresh());
}

// The last value of the step counts as soon as it is complete, before the editor is left.
TEST_F(Step210, ForwardFollowsTheLastValueAsItIsTyped)
{
    struct {
        const char *name;
        std::function<void()> rest;  // everything else of the step
        FieldLineEdit *editor;
        const char *typed;
        const char *field;
    } cases[] = {
        {"postal code", [&] {
             fillComplete();
             p.Step210edPostIndex->setAndPost(QVariant());
         }, p.Step210edPostIndex, "98400", "PostIndex"},
        {"conclusion date", [&] {
             fillComplete();
             QTest::mouseClick(p.Step210rbtHaveConclusion, Qt::LeftButton);
             typeInto(p.Step210edOtherNum, QStringLiteral("17/45"));
         }, p.Step210edOtherDate, "01102012", "ConclusionDate"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.rest();
        ASSERT_FALSE(h.forward->isEnabled());
        TDlgAnswerer dlg({mrOk});
        const QString typed = QString::fromLatin1(c.typed);
        typeInto(c.editor, typed.chopped(1));
        EXPECT_TRUE(field(c.field).isNull());
        EXPECT_FALSE(h.forward->isEnabled());
        QTest::keyClick(c.editor, typed.back().toLatin1());
        EXPECT_FALSE(field(c.field).isNull());
        EXPECT_TRUE(h.forward->isEnabled());
        EXPECT_EQ(focused(&p), c.editor);
        EXPECT_TRUE(dlg.shown.isEmpty()) << texts(dlg.shown).toStdString();
    }
}

// Only a change of the answer clears the conclusion: "Так" clicked again keeps it.
TEST_F(Step210, SecondClickOnYesKeepsTheConclusion)
{
    fillComplete();
    QTest::mouseClick(p.Step210rbtHaveConclusion, Qt::LeftButton);
    typeInto(p.Step210edOtherNum, QStringLiteral("17/45"));
    typeAndLeave(p.Step210edOtherDate, QStringLiteral("01.10.2012"));
    ASSERT_TRUE(h.forward->isEnabled());
    QTest::mouseClick(p.Step210rbtHaveConclusion, Qt::LeftButton);
    EXPECT_EQ(p.Step210edOtherNum->text(), QStringLiteral("17/45"));
    EXPECT_EQ(field("ConclusionNum").toString(), QStringLiteral("17/45"));
    EXPECT_EQ(field("ConclusionDate").toDate(), QDate(2012, 10, 1));
    EXPECT_TRUE(h.forward->isEnabled());
    QTest::mouseClick(p.Step210rbtWithOutConclusion, Qt::LeftButton);
    QTest::mouseClick(p.Step210rbtWithOutConclusion, Qt::LeftButton);
    QTest::mouseClick(p.Step210rbtHaveConclusion, Qt::LeftButton);
    EXPECT_TRUE(field("ConclusionNum").isNull());
    EXPECT_TRUE(p.Step210edOtherDate->text().isEmpty());
}

// A disabled editor is drawn as the toolkit draws disabled ones, not with the editors' colour.
TEST_F(Step210, DisabledEditorsLookDisabled)
{
    fillComplete();
    choose(p.Step210edStreetType, 0);  // the street name is disabled
    QTest::mouseClick(p.Step210rbtWithOutConclusion, Qt::LeftButton);  // so is the conclusion
    const QColor panel = StepPage::panelColour();
    for (FieldLineEdit *e : {p.Step210edStreetName, p.Step210edOtherNum, p.Step210edOtherDate}) {
        SCOPED_TRACE(e->objectName().toStdString());
        ASSERT_FALSE(e->isEnabled());
        const QImage shot = e->grab().toImage();
        EXPECT_NE(QColor(shot.pixel(shot.width() - 6, shot.height() / 2)), panel);
    }
    const QImage usable = p.Step210edHouseNum->grab().toImage();
    EXPECT_EQ(QColor(usable.pixel(usable.width() - 6, usable.height() / 2)), panel);
}

// Both foreign-document boxes belong to "Так": the first on its row, none on the row of "Ні".
TEST_F(Step210, DocumentBoxesStandByYes)
{
    auto row = [](QWidget *w) { return w->geometry().center().y(); };
    EXPECT_LE(qAbs(row(p.Step210cbxDocs) - row(p.Step210rbtHaveTranslate)), 3);
    for (QWidget *box : {static_cast<QWidget *>(p.Step210cbxDocs), static_cast<QWidget *>(p.Step210cbxSchool)}) {
        EXPECT_GT(box->geometry().top(), p.Step210rbtNoTranslate->geometry().bottom());
        EXPECT_LE(box->geometry().bottom(), p.Step210gbxTranslate->contentsRect().bottom());
    }
}

}  // namespace
