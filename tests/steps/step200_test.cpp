#include "steps/stepfixture.h"

#include "core/steprules.h"
#include "wizard/page200.h"

#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

using namespace steptest;

namespace {

struct Step200 : ::testing::Test {
    Hosted<Step200Page> h;
    Step200Page &p = *h.page;
    QVariant pickedSchool;  // what the school picker returns
    int pickerCalls = 0;

    Step200()
    {
        p.setClock(fixedNow);
        p.setSchoolPicker([this](const QVariant &, const QString &, bool) {
            ++pickerCalls;
            return pickedSchool;
        });
    }

    // Everything but the category.
    void fillPersonalData(const QString &birth = QStringLiteral("02.09.1996"), int doc = 1)
    {
        choose(p.Step200edRegion, QStringLiteral("01"));
        typeAndLeave(p.Step200edBirthDay, birth);
        choose(p.Step200edDocType, doc);
        choose(p.Step200edBullLang, 1);
    }

    QString someSchool() const
    {
        const Table &s = *DM->mdSchools;
        for (int r = 0; r < s.rowCount(); ++r)
            if (s.raw(r, "IsPrison").toInt() == 0)
                return s.raw(r, "EOID").toString();
        return {};
    }
};

struct DateCase {
    const char *typed;
    const char *message;  // nullptr: accepted
};

TEST_F(Step200, BirthDateIsRefusedEmptiedAndFocusedAgainOrAccepted)
{
    const DateCase cases[] = {
        {"14.11.2012", nullptr},            // today
        {"01.01.1900", nullptr},
        {"15.11.2012", "Неправильна дата!"},  // tomorrow
        {"31.12.1899", "Неправильна дата!"},
        {"31.02.2000", "Неправильно введена дата!"},
        {"1.1.2000", nullptr},             // typed: a one-digit day and month get their zeros
        {"12.3", "Неправильна дата!"},      // does not fit dd.mm.yyyy
        {"31042000", "Неправильно введена дата!"},  // digits only: the dots go in
        {"29022013", "Неправильно введена дата!"},
    };
    for (const DateCase &c : cases) {
        SCOPED_TRACE(c.typed);
        p.Step200edBirthDay->setAndPost(QVariant());
        TDlgAnswerer dlg({mrOk});
        typeAndLeave(p.Step200edBirthDay, QString::fromUtf8(c.typed));
        if (c.message) {
            ASSERT_EQ(dlg.shown.size(), 1);
            EXPECT_EQ(dlg.shown[0].kind, mtError);
            EXPECT_EQ(dlg.shown[0].text, QString::fromUtf8(c.message));
            EXPECT_TRUE(p.Step200edBirthDay->text().isEmpty());
            EXPECT_TRUE(field("BirthDay").isNull());
            EXPECT_EQ(focused(&p), p.Step200edBirthDay);
        } else {
            EXPECT_TRUE(dlg.shown.isEmpty()) << texts(dlg.shown).toStdString();
            EXPECT_EQ(field("BirthDay").toDate(), QDate::fromString(c.typed, "d.M.yyyy"));
            EXPECT_NE(focused(&p), p.Step200edBirthDay);
        }
    }
}

TEST_F(Step200, DateEditorAcceptsOnlyTheDatePattern)
{
    typeInto(p.Step200edBirthDay, QStringLiteral("ab1/2.03x.2000"));
    EXPECT_EQ(p.Step200edBirthDay->text(), QStringLiteral("12.03.2000"));
}

// As the hint says: the date typed with digits only, or pasted with or without its dots.
TEST_F(Step200, BirthDateTypedAsDigitsOrPastedGetsItsDots)
{
    typeInto(p.Step200edBirthDay, QStringLiteral("17041980"));
    EXPECT_EQ(p.Step200edBirthDay->text(), QStringLiteral("17.04.1980"));
    EXPECT_EQ(field("BirthDay").toDate(), QDate(1980, 4, 17));
    const struct {
        const char *pasted;
        QDate date;
    } cases[] = {{"17.04.1980", {1980, 4, 17}}, {"02091996", {1996, 9, 2}}, {" 02.09.1996\t", {1996, 9, 2}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pasted);
        p.Step200edBirthDay->setAndPost(QVariant());
        QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
        activate(&p);
        p.Step200edBirthDay->setFocus();
        QTest::keyClick(p.Step200edBirthDay, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(p.Step200edBirthDay->text(), c.date.toString("dd.MM.yyyy"));
        EXPECT_EQ(field("BirthDay").toDate(), c.date);
    }
}

// Mending a date in the middle, as people do: the month deleted and typed anew, typed over, or
// selected and typed over. The date stays whole and is written as soon as it is one again.
TEST_F(Step200, DateMendedInTheMiddleKeepsItsShape)
{
    const auto keys = [this](std::initializer_list<Qt::Key> ks, Qt::KeyboardModifiers m = {}) {
        for (Qt::Key k : ks)
            QTest::keyClick(p.Step200edBirthDay, k, m);
    };
    const struct {
        const char *what;
        std::function<void()> toMonth;  // from the cursor at the end of "17.04.1980"
    } cases[] = {
        {"month deleted with Backspace", [&] { keys({Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left,
                                                     Qt::Key_Left, Qt::Key_Backspace, Qt::Key_Backspace}); }},
        {"month deleted with Delete", [&] { keys({Qt::Key_Home, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right,
                                                  Qt::Key_Delete, Qt::Key_Delete}); }},
        {"typed over", [&] { keys({Qt::Key_Home, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}); }},
        {"selected", [&] {
             keys({Qt::Key_Home, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right});
             keys({Qt::Key_Right, Qt::Key_Right}, Qt::ShiftModifier);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TDlgAnswerer dlg({mrOk});
        typeInto(p.Step200edBirthDay, QStringLiteral("17041980"));
        ASSERT_EQ(field("BirthDay").toDate(), QDate(1980, 4, 17));
        c.toMonth();
        QTest::keyClick(p.Step200edBirthDay, '0');
        QTest::keyClick(p.Step200edBirthDay, '5');
        EXPECT_EQ(p.Step200edBirthDay->text(), QStringLiteral("17.05.1980"));
        EXPECT_EQ(field("BirthDay").toDate(), QDate(1980, 5, 17));
        leave(p.Step200edBirthDay);
        EXPECT_TRUE(dlg.shown.isEmpty()) << texts(dlg.shown).toStdString();
        EXPECT_EQ(field("BirthDay").toDate(), QDate(1980, 5, 17));
    }
}

// "Далі" follows the last value as soon as it is complete, with the focus still in its editor;
// a value on its way is never written, and an edit back to an incomplete one takes "Далі" away.
TEST_F(Step200, ForwardFollowsTheBirthDateAsItIsTyped)
{
    choose(p.Step200edRegion, QStringLiteral("07"));
    choose(p.Step200edDocType, 1);
    choose(p.Step200edBullLang, 1);
    choose(p.Step200edRegType, 102);
    TDlgAnswerer dlg({mrOk});
    typeInto(p.Step200edBirthDay, QStringLiteral("1704198"));
    EXPECT_TRUE(field("BirthDay").isNull());
    EXPECT_FALSE(h.forward->isEnabled());
    QTest::keyClick(p.Step200edBirthDay, '0');
    EXPECT_EQ(focused(&p), p.Step200edBirthDay);
    EXPECT_EQ(field("BirthDay").toDate(), QDate(1980, 4, 17));
    EXPECT_TRUE(h.forward->isEnabled());
    QTest::keyClick(p.Step200edBirthDay, Qt::Key_Backspace);
    EXPECT_EQ(p.Step200edBirthDay->text(), QStringLiteral("17.04.198"));
    EXPECT_TRUE(field("BirthDay").isNull());
    EXPECT_FALSE(h.forward->isEnabled());
    // A complete but impossible date is no value either, and is refused only on leaving.
    typeInto(p.Step200edBirthDay, QStringLiteral("31042000"));
    EXPECT_TRUE(field("BirthDay").isNull());
    EXPECT_FALSE(h.forward->isEnabled());
    EXPECT_TRUE(dlg.shown.isEmpty()) << texts(dlg.shown).toStdString();
    leave(p.Step200edBirthDay);
    EXPECT_EQ(texts(dlg.shown), StepMsg::BadDateText);
    EXPECT_TRUE(p.Step200edBirthDay->text().isEmpty());
}

TEST_F(Step200, BirthCertificateNeedsABirthDateAfterTheLimit)
{
    struct {
        const char *birth;  // empty: no birth date
        bool refused;
    } cases[] = {{"01.09.1996", true}, {"02.09.1996", false}, {"", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.birth);
        p.Step200edDocType->setAndPost(QVariant());
        p.Step200edBirthDay->setAndPost(DateValueOf(QString::fromLatin1(c.birth)));
        TDlgAnswerer dlg({mrOk});
        choose(p.Step200edDocType, 2);
        if (c.refused) {
            ASSERT_EQ(dlg.shown.size(), 1);
            EXPECT_EQ(dlg.shown[0].text, StepMsg::BirthCert);
            EXPECT_TRUE(field("DocType").isNull());
            EXPECT_EQ(p.Step200edDocType->currentIndex(), -1);
        } else {
            EXPECT_TRUE(dlg.shown.isEmpty());
            EXPECT_EQ(field("DocType").toInt(), 2);
        }
    }
    // A certificate kept from before is refused as soon as the date moves back to the limit.
    typeAndLeave(p.Step200edBirthDay, QStringLiteral("02.09.1996"));
    choose(p.Step200edDocType, 2);
    ASSERT_EQ(field("DocType").toInt(), 2);
    TDlgAnswerer dlg({mrOk});
    typeAndLeave(p.Step200edBirthDay, QStringLiteral("01.09.1996"));
    EXPECT_EQ(texts(dlg.shown), StepMsg::BirthCert);
    EXPECT_TRUE(field("DocType").isNull());
}

TEST_F(Step200, TelephoneMask)
{
    struct {
        const char *typed;
        const char *stored;  // nullptr: Null
        bool refused;
    } cases[] = {
        {"1234", nullptr, true},
        {"0501234567;0441234567", "0501234567;0441234567", false},
        {"+38(050)12-34", "380501234", false},  // only digits and ";" can be typed
        {"", nullptr, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        TDlgAnswerer dlg({mrOk});
        typeInto(p.Step200edPhones, QStringLiteral("9"));  // a change, so that leaving checks it
        p.Step200edPhones->clear();
        typeAndLeave(p.Step200edPhones, QString::fromLatin1(c.typed));
        if (c.refused) {
            ASSERT_EQ(dlg.shown.size(), 1);
            EXPECT_EQ(dlg.shown[0].text, StepMsg::BadPhone);
            EXPECT_TRUE(p.Step200edPhones->text().isEmpty());
            EXPECT_EQ(focused(&p), p.Step200edPhones);
        } else {
            EXPECT_TRUE(dlg.shown.isEmpty()) << texts(dlg.shown).toStdString();
        }
        EXPECT_EQ(field("Phones"), c.stored ? QVariant(QString::fromLatin1(c.stored)) : QVariant());
    }
    const QString longest(26, QLatin1Char('1'));
    typeAndLeave(p.Step200edPhones, longest + QStringLiteral("22"));
    EXPECT_EQ(field("Phones").toString(), longest);
}

// A telephone pasted as people write it: blanks, dashes, brackets and the country code go;
// what does not fit or cannot be a telephone is said, never dropped without a word.
TEST_F(Step200, PastedTelephoneKeepsItsNumbersAndSaysWhatItLeftOut)
{
    const struct {
        const char *pasted;
        const char *kept;  // in the editor, and in the record once left
        bool told;
    } cases[] = {
        {"050 123-45-67; +38(044)123-45-67", "0501234567;0441234567", false},
        {"+38 (050) 123 45 67", "0501234567", false},
        {"050-123-45-67, 044-123-45-67, 067-123-45-67", "0501234567;0441234567", true},
        {"тел. 050 123-45-67", "", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pasted);
        p.Step200edPhones->setAndPost(QVariant());
        TDlgAnswerer dlg({mrOk});
        pasteInto(p.Step200edPhones, QString::fromUtf8(c.pasted));
        EXPECT_EQ(p.Step200edPhones->text(), QString::fromUtf8(c.kept));
        ASSERT_EQ(dlg.shown.size(), c.told ? 1 : 0) << texts(dlg.shown).toStdString();
        if (c.told) {
            EXPECT_EQ(dlg.shown[0].kind, mtWarning);
            EXPECT_EQ(focused(&p), p.Step200edPhones);
        }
        leave(p.Step200edPhones);
        EXPECT_EQ(field("Phones").toString(), QString::fromUtf8(c.kept));
    }
}

TEST_F(Step200, ForwardEnabledExactlyWhenTheStepIsComplete)
{
    fillPersonalData();
    EXPECT_FALSE(h.forward->isEnabled());  // no category yet
    for (int category : {102, 103, 109}) {
        SCOPED_TRACE(category);
        choose(p.Step200edRegType, category);
        EXPECT_TRUE(h.forward->isEnabled());  // no telephone and no school needed
        EXPECT_TRUE(field("Phones").isNull());
    }
    choose(p.Step200edRegType, 101);
    EXPECT_FALSE(h.forward->isEnabled());
    pickedSchool = someSchool();
    QTest::mouseClick(p.Step200btnGetSchool, Qt::LeftButton);
    EXPECT_EQ(pickerCalls, 1);
    EXPECT_EQ(field("SCID").toString(), pickedSchool.toString());
    EXPECT_TRUE(h.forward->isEnabled());
    EXPECT_TRUE(p.Step200btnGetSchool->isEnabled());

    // Each field missing on its own disables it again.
    struct {
        const char *name;
        std::function<void()> clear, restore;
    } missing[] = {
        {"region", [&] { p.Step200edRegion->setAndPost(QVariant()); },
         [&] { choose(p.Step200edRegion, QStringLiteral("01")); }},
        {"birth date", [&] { p.Step200edBirthDay->setAndPost(QVariant()); },
         [&] { typeAndLeave(p.Step200edBirthDay, QStringLiteral("02.09.1996")); }},
        {"document", [&] { p.Step200edDocType->setAndPost(QVariant()); },
         [&] { choose(p.Step200edDocType, 3); }},
        {"bulletin language", [&] { p.Step200edBullLang->setAndPost(QVariant()); },
         [&] { choose(p.Step200edBullLang, 2); }},
        {"school", [&] { p.Step200edSCID->setAndPost(QVariant()); },
         [&] { QTest::mouseClick(p.Step200btnGetSchool, Qt::LeftButton); }},
    };
    for (const auto &m : missing) {
        SCOPED_TRACE(m.name);
        m.clear();
        EXPECT_FALSE(h.forward->isEnabled());
        m.restore();
        EXPECT_TRUE(h.forward->isEnabled());
    }
}

TEST_F(Step200, CancelledSchoolPickerKeepsTheSchool)
{
    fillPersonalData();
    choose(p.Step200edRegType, 101);
    pickedSchool = someSchool();
    QTest::mouseClick(p.Step200btnGetSchool, Qt::LeftButton);
    const QString text = p.Step200mSchool->text();
    EXPECT_TRUE(text.contains(QStringLiteral("\nРозташування закладу: "))) << text.toStdString();
    // The picker gives back what it was given when cancelled.
    p.setSchoolPicker([](const QVariant &current, const QString &, bool) { return current; });
    QTest::mouseClick(p.Step200btnGetSchool, Qt::LeftButton);
    EXPECT_EQ(field("SCID").toString(), pickedSchool.toString());
    EXPECT_EQ(p.Step200mSchool->text(), text);
}

TEST_F(Step200, CategoryChangeEmptiesTheSchoolAndSetsTheGroup)
{
    fillPersonalData();
    choose(p.Step200edRegType, 101);
    pickedSchool = someSchool();
    QTest::mouseClick(p.Step200btnGetSchool, Qt::LeftButton);
    ASSERT_FALSE(field("SCID").isNull());
    EXPECT_TRUE(p.gbxEOInfo->isVisible());
    EXPECT_EQ(p.gbxEOInfo->title(), QStringLiteral(" Навчальний заклад: "));

    choose(p.Step200edRegType, 109);
    EXPECT_TRUE(field("SCID").isNull());
    EXPECT_FALSE(p.gbxEOInfo->isVisible());
    EXPECT_TRUE(h.forward->isEnabled());

    choose(p.Step200edRegType, 101);
    EXPECT_TRUE(field("SCID").isNull());
    EXPECT_TRUE(p.gbxEOInfo->isVisible());
    EXPECT_EQ(p.Step200mSchool->text(), QStringLiteral("<Не визначено>"));
    EXPECT_FALSE(h.forward->isEnabled());
}

TEST_F(Step200, CategoryListOpensOnTheFirstCategoryAndLeadsToTheSchoolButton)
{
    fillPersonalData();
    // Entering the empty category list drops it down, already on 101.
    activate(&p);
    p.Step200edRegType->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(p.Step200edRegType->view()->isVisible());
    EXPECT_EQ(field("RegType").toInt(), 101);
    EXPECT_TRUE(p.gbxEOInfo->isVisible());
    QTest::keyClick(p.Step200edRegType->view(), Qt::Key_Return);
    QTest::qWait(20);
    EXPECT_FALSE(p.Step200edRegType->view()->isVisible());
    EXPECT_EQ(focused(&p), p.Step200btnGetSchool);
    // With a category chosen, entering the list leaves it closed.
    activate(&p);
    p.Step200edRegType->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(p.Step200edRegType->view()->isVisible());
}

TEST_F(Step200, EveryCheckDrawsANewRegistrationNumberButTheTelephoneDoesNot)
{
    RegNumWatch regNum;
    choose(p.Step200edRegion, QStringLiteral("05"));
    EXPECT_TRUE(regNum.fresh());
    EXPECT_TRUE(DM->RegInProgress);
    EXPECT_EQ(DM->CurrRegID, QStringLiteral("05"));
    typeAndLeave(p.Step200edBirthDay, QStringLiteral("02.09.1996"));
    EXPECT_TRUE(regNum.fresh());
    choose(p.Step200edDocType, 1);
    EXPECT_TRUE(regNum.fresh());
    choose(p.Step200edBullLang, 3);
    EXPECT_TRUE(regNum.fresh());
    choose(p.Step200edRegType, 102);
    EXPECT_TRUE(regNum.fresh());
    typeAndLeave(p.Step200edPhones, QStringLiteral("0441234567"));
    EXPECT_FALSE(regNum.fresh());
}

TEST_F(Step200, EnterMovesToTheNextEditor)
{
    typeInto(p.Step200edBirthDay, QStringLiteral("02.09.1996"));
    QTest::keyClick(p.Step200edBirthDay, Qt::Key_Return);
    EXPECT_EQ(focused(&p), p.Step200edDocType);
    EXPECT_EQ(field("BirthDay").toDate(), QDate(1996, 9, 2));
    QTest::keyClick(p.Step200edDocType, Qt::Key_Return);
    EXPECT_EQ(focused(&p), p.Step200edPhones);
    EXPECT_FALSE(h.forward->isDown());
}

TEST_F(Step200, EnteringTheStepFocusesForwardOnlyWhenComplete)
{
    p.enterStep();
    EXPECT_EQ(focused(&p), p.Step200edRegion);
    fillPersonalData();
    choose(p.Step200edRegType, 103);
    p.enterStep();
    EXPECT_EQ(focused(&p), h.forward);
}

TEST_F(Step200, OrdinaryEditionOffersFourCategories)
{
    EXPECT_EQ(p.Step200lbRegName->text(), QStringLiteral("Укажіть назву регіону, у якому Ви проживаєте:"));
    EXPECT_TRUE(p.Step200edRegType->isEnabled());
    QList<int> offered;
    for (int i = 0; i < p.Step200edRegType->count(); ++i)
        offered << p.Step200edRegType->itemData(i).toInt();
    EXPECT_EQ(offered, (QList<int>{101, 102, 103, 109}));
    EXPECT_EQ(p.Step200edRegion->count(), 27);
}

}  // namespace

namespace {

// The picker disables its button while it is open; afterwards the applicant goes on where the
// step still needs something, never to a control that leads away from the step.
TEST_F(Step200, FocusAfterTheSchoolPickerGoesWhereTheStepNeedsIt)
{
    QPushButton back(QStringLiteral("Повернутись"), &h.window);  // next in the focus chain
    back.setGeometry(500, 390, 110, 44);
    back.show();
    pickedSchool = someSchool();
    struct {
        const char *name;
        std::function<void()> before;
        QWidget *expected;
    } cases[] = {
        {"birth date missing", [&] {
             choose(p.Step200edRegion, QStringLiteral("01"));
             choose(p.Step200edDocType, 1);
             choose(p.Step200edBullLang, 1);
             choose(p.Step200edRegType, 101);
         }, p.Step200edBirthDay},
        {"complete", [&] { typeAndLeave(p.Step200edBirthDay, QStringLiteral("02.09.1996")); }, h.forward},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        activate(&p);
        p.Step200btnGetSchool->setFocus(Qt::TabFocusReason);
        QTest::keyClick(p.Step200btnGetSchool, Qt::Key_Space);
        EXPECT_EQ(focused(&p), c.expected);
    }
}

// The list closes because the page is left: no close-up (it would move the pointer to where
// the hidden school button was).
TEST_F(Step200, LeavingThePageIsNoCloseOfTheCategoryList)
{
    fillPersonalData();
    choose(p.Step200edRegType, 101);
    QTest::qWait(20);  // the close-up of the choice runs after the list closed
    const QPoint away(3, 3);
    QCursor::setPos(away);
    p.Step200edRegType->setFocus();
    p.hide();
    QTest::qWait(20);
    EXPECT_EQ(QCursor::pos(), away);
    p.show();
}

// The closed editor keeps its size and cuts a long name; its hint and the list show it whole.
TEST_F(Step200, CategoryNamesCanBeReadWhole)
{
    LookupCombo *c = p.Step200edRegType;
    const QSize size = c->size();
    choose(c, 101);
    const QString name = DM->mdRegTypes->lookup("RegTypeID", 101, "RegTypeName").toString();
    EXPECT_EQ(c->toolTip(), name);
    EXPECT_EQ(c->size(), size);
    c->showPopup();
    QFont bold = c->view()->font();
    bold.setBold(true);
    int widest = 0;
    for (int i = 0; i < c->count(); ++i)
        widest = qMax(widest, QFontMetrics(bold).horizontalAdvance(c->itemText(i)));
    ASSERT_GT(widest, c->width());  // the fixture: a name longer than the editor
    EXPECT_GE(c->view()->viewport()->width(), widest);
    c->hidePopup();
}

}  // namespace
