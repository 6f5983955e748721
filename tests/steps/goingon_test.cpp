// Going on from a data step with the keyboard or the mouse: Enter never leads back, and a
// click on the grey "Далі" says what the step still lacks and puts the focus there.

#include "steps/walkfixture.h"

#include <QSignalSpy>

using namespace steptest;

namespace {

void clickGreyForward(QAbstractButton *forward)
{
    ASSERT_FALSE(forward->isEnabled());
    activate(forward);
    QTest::mouseClick(forward, Qt::LeftButton);
}

// The category chosen again in its list with the keyboard, with the birth date still missing:
// Return chooses and closes the list, and the next Return goes where the step lacks a value,
// never to "Повернутись".
TEST_F(Walk, ReturnOnTheCategoryGoesToWhatIsMissingNeverBack)
{
    click(frm->btnStart);
    forwardTo(120);
    forwardTo(200);
    Step200Page &p = *frm->tsStep200;
    choose(p.Step200edRegion, QStringLiteral("46"));
    choose(p.Step200edDocType, 1);
    choose(p.Step200edBullLang, 1);
    p.Step200edRegType->setAndPost(102);

    activate(p.Step200edRegType);
    p.Step200edRegType->setFocus(Qt::TabFocusReason);
    QTest::keyClick(p.Step200edRegType, Qt::Key_F4);
    QAbstractItemView *list = p.Step200edRegType->view();
    ASSERT_TRUE(list->isVisible());
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(field("RegType").toInt(), 103);
    EXPECT_EQ(frm->focusWidget(), p.Step200edRegType);

    QTest::keyClick(frm->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(frm->focusWidget(), p.Step200edBirthDay);
    EXPECT_EQ(step(), 200);
}

// The grey "Далі" clicked: the step says what it lacks, first on the page first, and the focus
// goes there; a date still being typed is accepted or refused first, with its own reason.
TEST_F(Walk, GreyForwardSaysWhatIsMissingAndGoesThere)
{
    click(frm->btnStart);
    forwardTo(120);
    forwardTo(200);
    Step200Page &p = *frm->tsStep200;
    {
        TDlgAnswerer dlg({mrOk});
        clickGreyForward(frm->btnForward);
        ASSERT_EQ(dlg.shown.size(), 1);
        EXPECT_EQ(dlg.shown[0].kind, mtWarning);
        EXPECT_TRUE(dlg.shown[0].text.contains(QStringLiteral("регіон"))) << dlg.shown[0].text.toStdString();
        EXPECT_EQ(frm->focusWidget(), p.Step200edRegion);
    }
    choose(p.Step200edRegion, QStringLiteral("46"));
    {
        TDlgAnswerer dlg({mrOk});
        typeInto(p.Step200edBirthDay, QStringLiteral("31042000"));
        clickGreyForward(frm->btnForward);
        EXPECT_EQ(texts(dlg.shown), QStringLiteral("Неправильно введена дата!"));
        EXPECT_EQ(frm->focusWidget(), p.Step200edBirthDay);
        EXPECT_TRUE(p.Step200edBirthDay->text().isEmpty());
    }
    {
        TDlgAnswerer dlg({mrOk});
        typeInto(p.Step200edBirthDay, QStringLiteral("17041980"));
        clickGreyForward(frm->btnForward);
        ASSERT_EQ(dlg.shown.size(), 1);
        EXPECT_TRUE(dlg.shown[0].text.contains(QStringLiteral("тип документа"))) << dlg.shown[0].text.toStdString();
        EXPECT_EQ(frm->focusWidget(), p.Step200edDocType);
    }
    EXPECT_EQ(step(), 200);
}

struct Step210Gaps : ::testing::Test {
    Hosted<Step210Page> h;
    Step210Page &p = *h.page;

    Step210Gaps()
    {
        p.setClock(fixedNow);
        p.setAddressPicker([](const QVariant &, const QString &) { return QVariant(QStringLiteral("0120480401")); });
        DM->mdStudent->setValue("BirthDay", QDate(1995, 5, 10));
        DM->mdStudent->setValue("RegType", 109);
        p.enterStep();
    }
};

// Filled top to bottom: each click on the grey "Далі" names the next gap and focuses its control.
TEST_F(Step210Gaps, GreyForwardWalksThePageTopToBottom)
{
    const struct {
        const char *asks;
        QWidget *control;
        std::function<void()> fill;
    } gaps[] = {
        {"адміністративно-територіальної одиниці", p.Step210btnGetAddress,
         [&] { QTest::mouseClick(p.Step210btnGetAddress, Qt::LeftButton); }},
        {"поштовий індекс", p.Step210edPostIndex, [&] { typeAndLeave(p.Step210edPostIndex, QStringLiteral("98400")); }},
        {"тип вулиці", p.Step210edStreetType, [&] { choose(p.Step210edStreetType, 0); }},
        {"номер будинку", p.Step210edHouseNum, [&] { typeInto(p.Step210edHouseNum, QStringLiteral("7")); }},
        {"особливих (специфічних) умов", p.Step210rbtWithOutConclusion,
         [&] { QTest::mouseClick(p.Step210rbtHaveConclusion, Qt::LeftButton); }},
        {"номер висновку", p.Step210edOtherNum, [&] { typeInto(p.Step210edOtherNum, QStringLiteral("17")); }},
        {"дату видачі висновку", p.Step210edOtherDate,
         [&] { typeAndLeave(p.Step210edOtherDate, QStringLiteral("01.10.2012")); }},
        {"оформлений іноземною мовою", p.Step210rbtNoTranslate,
         [&] { QTest::mouseClick(p.Step210rbtHaveTranslate, Qt::LeftButton); }},
        {"який документ", p.Step210cbxDocs, [&] { QTest::mouseClick(p.Step210cbxSchool, Qt::LeftButton); }},
    };
    for (const auto &g : gaps) {
        SCOPED_TRACE(g.asks);
        TDlgAnswerer dlg({mrOk});
        clickGreyForward(h.forward);
        ASSERT_EQ(dlg.shown.size(), 1);
        EXPECT_EQ(dlg.shown[0].kind, mtWarning);
        EXPECT_TRUE(dlg.shown[0].text.contains(QString::fromUtf8(g.asks))) << dlg.shown[0].text.toStdString();
        EXPECT_EQ(focused(&p), g.control);
        activate(&p);
        g.fill();
    }
    EXPECT_TRUE(h.forward->isEnabled());
}

struct Step230Keys : ::testing::Test {
    Hosted<Step230Page> h;
    Step230Page &p = *h.page;
    Step230Keys() { p.enterStep(); }
};

// Enter on a subject is "Далі": it leads on once a subject is ticked, and says what is missing
// before.
TEST_F(Step230Keys, EnterOnASubjectLeadsOnWhenComplete)
{
    QSignalSpy forward(h.forward, &QAbstractButton::clicked);
    activate(&p);
    p.box(3)->setFocus(Qt::TabFocusReason);
    {
        TDlgAnswerer dlg({mrOk});
        QTest::keyClick(p.box(3), Qt::Key_Return);
        ASSERT_EQ(dlg.shown.size(), 1);
        EXPECT_TRUE(dlg.shown[0].text.contains(QStringLiteral("хоча б один предмет")));
        EXPECT_EQ(forward.count(), 0);
        EXPECT_EQ(focused(&p), p.box(1));
    }
    activate(&p);
    p.box(3)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(p.box(3), Qt::Key_Space);
    ASSERT_TRUE(p.box(3)->isChecked());
    QTest::keyClick(p.box(3), Qt::Key_Return);
    EXPECT_EQ(forward.count(), 1);
}

}  // namespace
