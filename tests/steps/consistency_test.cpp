// One record, whatever order the applicant goes in: a value changed on an earlier step puts
// right the values of any step that it contradicts, and the wizard brings the applicant to
// the step where they are entered again.

#include "steps/walkfixture.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>

using namespace steptest;

namespace {

const QString kKyivDistrict = QStringLiteral("8036100000");  // Голосіївський район міста, м.Київ
const QString kLvivDistrict = QStringLiteral("4610136900");  // Франківський район міста, м.Львів
const QString kAddressStep = QStringLiteral(" на кроці «Адресна та інша інформація».");

class Consistency : public Walk {
protected:
    // Step 200 in Lviv, born 17.04.1980, with a passport.
    void personalData(int category)
    {
        toStep200();
        Step200Page &p = *frm->tsStep200;
        choose(p.Step200edRegion, QStringLiteral("46"));
        typeAndLeave(p.Step200edBirthDay, QStringLiteral("17.04.1980"));
        choose(p.Step200edDocType, 1);
        choose(p.Step200edBullLang, 1);
        choose(p.Step200edRegType, category);
    }

    // Steps 200 and 210 complete, in Lviv, with special conditions granted in 1990.
    void completeFirstTwoSteps()
    {
        personalData(101);
        pickSchool(kLvivDistrict);
        forwardTo(210);

        Step210Page &q = *frm->tsStep210;
        pickPlace(kLvivDistrict);
        typeAndLeave(q.Step210edPostIndex, QStringLiteral("79011"));
        choose(q.Step210edStreetType, 1);
        typeInto(q.Step210edStreetName, QStringLiteral("Шкільна"));
        click(q.Step210rbtHaveConclusion);
        typeInto(q.Step210edOtherNum, QStringLiteral("12/3"));
        typeAndLeave(q.Step210edOtherDate, QStringLiteral("01.02.1990"));
        click(q.Step210rbtNoTranslate);
        ASSERT_TRUE(frm->btnForward->isEnabled());
    }

    // The picker opened by `open`, its starting place read by `where`, then `unit` chosen.
    template <class Picker>
    QString pickAndTellWhereItOpened(QAbstractButton *open, const std::function<QString(Picker *)> &where,
                                     const QString &unit, const QString &region = {})
    {
        QString openedAt;
        drivePicker<Picker>([&] { click(open); },
                            [&](Picker *form) {
                                openedAt = where(form);
                                if (!region.isEmpty())
                                    picker_testing::choose(picker_testing::child<QComboBox>(form, "lcbRegions"),
                                                           region);
                                picker_testing::clickUnit(form, unit);
                                picker_testing::press(form, "btnOk");
                            });
        return openedAt;
    }
};

TEST_F(Consistency, ChangesOnStep200AreCheckedAgainstEveryStepAndEnteredAgainWhereTheyAreHeld)
{
    completeFirstTwoSteps();
    Step200Page &p = *frm->tsStep200;
    Step210Page &q = *frm->tsStep210;

    // A birth date after the conclusion's date: the date of the conclusion is what goes.
    click(frm->btnRewind);
    ASSERT_EQ(step(), 200);
    {
        TDlgAnswerer dlg({mrOk});
        typeAndLeave(p.Step200edBirthDay, QStringLiteral("01011995"));
        EXPECT_EQ(texts(dlg.shown),
                  QStringLiteral("Дата видачі висновку закладу охорони здоров’я (01.02.1990) раніше за дату "
                                 "народження (01.01.1995).\rУведіть дату видачі висновку ще раз")
                      + kAddressStep);
    }
    EXPECT_EQ(field("BirthDay").toDate(), QDate(1995, 1, 1));
    EXPECT_TRUE(field("ConclusionDate").isNull());
    EXPECT_EQ(field("ConclusionNum").toString(), QStringLiteral("12/3"));
    forwardTo(210);
    EXPECT_FALSE(frm->btnForward->isEnabled());
    EXPECT_EQ(frm->focusWidget(), q.Step210edOtherDate);
    EXPECT_TRUE(q.Step210edOtherDate->text().isEmpty());
    {
        TDlgAnswerer dlg;
        typeAndLeave(q.Step210edOtherDate, QStringLiteral("31.12.1994"));
        EXPECT_EQ(texts(dlg.shown), QStringLiteral("Неправильна дата!"));
    }
    typeAndLeave(q.Step210edOtherDate, QStringLiteral("01.02.2000"));
    EXPECT_TRUE(frm->btnForward->isEnabled());

    // Another region: the school and the place of the old one go, and the pickers open on the
    // new one. The school is on this step, so the wizard keeps the applicant here.
    click(frm->btnRewind);
    ASSERT_EQ(step(), 200);
    {
        TDlgAnswerer dlg({mrOk});
        choose(p.Step200edRegion, QStringLiteral("80"));
        EXPECT_EQ(texts(dlg.shown),
                  QStringLiteral("Обраний навчальний заклад розташований поза регіоном «м.Київ».\r"
                                 "Виберіть навчальний заклад ще раз.\r\r"
                                 "Населений пункт поштової адреси (Франківський район міста) розташований поза "
                                 "регіоном «м.Київ».\rВиберіть населений пункт ще раз")
                      + kAddressStep);
    }
    EXPECT_TRUE(field("SCID").isNull());
    EXPECT_TRUE(field("TerPlace").isNull());
    EXPECT_EQ(p.Step200mSchool->text(), QStringLiteral("<Не визначено>"));
    EXPECT_FALSE(frm->btnForward->isEnabled());
    EXPECT_EQ(pickAndTellWhereItOpened<TfrmSchool>(p.Step200btnGetSchool, picker_testing::focusedID, kKyivDistrict),
              QStringLiteral("8000000000"));
    EXPECT_EQ(DM->mdSchools->lookup("EOID", field("SCID"), "TerPlace").toString().left(2), QStringLiteral("80"));
    forwardTo(210);
    EXPECT_FALSE(frm->btnForward->isEnabled());
    EXPECT_EQ(frm->focusWidget(), q.Step210btnGetAddress);
    EXPECT_EQ(q.Step210mTerAddress->toPlainText(), QStringLiteral("<Не визначено>"));

    // A place looked for in another region through the picker's own list is refused; the
    // region stays the one of step 200, and the picker opens on it again.
    const auto regionShown = [](TfrmAddress *form) {
        return picker_testing::child<QComboBox>(form, "lcbRegions")->currentText();
    };
    {
        TDlgAnswerer dlg({mrOk});
        EXPECT_EQ(pickAndTellWhereItOpened<TfrmAddress>(q.Step210btnGetAddress, regionShown, kLvivDistrict,
                                                       QStringLiteral("Львівська область")),
                  QStringLiteral("м.Київ"));
        EXPECT_EQ(texts(dlg.shown),
                  QStringLiteral("Населений пункт поштової адреси (Франківський район міста) розташований поза "
                                 "регіоном «м.Київ».\rВиберіть населений пункт ще раз."));
    }
    EXPECT_TRUE(field("TerPlace").isNull());
    EXPECT_EQ(DM->CurrRegID, QStringLiteral("80"));
    EXPECT_FALSE(frm->btnForward->isEnabled());
    EXPECT_EQ(pickAndTellWhereItOpened<TfrmAddress>(q.Step210btnGetAddress, regionShown, kKyivDistrict),
              QStringLiteral("м.Київ"));
    EXPECT_TRUE(frm->btnForward->isEnabled());

    forwardTo(220);
    forwardTo(230);
    tickSubjects({1});
    forwardTo(300);
    // The record the documents are printed from.
    EXPECT_EQ(field("BirthDay").toDate(), QDate(1995, 1, 1));
    EXPECT_EQ(field("ConclusionDate").toDate(), QDate(2000, 2, 1));
    EXPECT_EQ(field("TerPlace").toString(), kKyivDistrict);
    EXPECT_EQ(DM->mdRegCenters->value("RCID").toInt(), 1);
}

// Arrows and typed letters pass through regions one at a time: nothing is dropped, and no
// message breaks into the typing, until the applicant leaves the list.
TEST_F(Consistency, RegionsPassedThroughByTheKeyboardDropNothingUntilTheListIsLeft)
{
    completeFirstTwoSteps();
    Step200Page &p = *frm->tsStep200;
    click(frm->btnRewind);
    ASSERT_EQ(step(), 200);
    const QVariant school = field("SCID");
    activate(p.Step200edRegion);
    p.Step200edRegion->setFocus(Qt::TabFocusReason);
    {
        TDlgAnswerer dlg({mrOk});
        QTest::keyClick(p.Step200edRegion, Qt::Key_Down);
        QTest::keyClick(p.Step200edRegion, Qt::Key_Down);
        QCoreApplication::processEvents();
        EXPECT_NE(p.Step200edRegion->keyValue().toString(), QStringLiteral("46"));
        EXPECT_EQ(texts(dlg.shown), QString());
        EXPECT_EQ(field("SCID"), school);
        EXPECT_FALSE(frm->btnForward->isEnabled());

        leave(p.Step200edRegion);
        QCoreApplication::processEvents();
        EXPECT_EQ(dlg.shown.size(), 1);
        EXPECT_TRUE(texts(dlg.shown).startsWith(QStringLiteral("Обраний навчальний заклад розташований поза регіоном")))
            << texts(dlg.shown).toStdString();
    }
    EXPECT_TRUE(field("SCID").isNull());
    EXPECT_TRUE(field("TerPlace").isNull());
}

TEST_F(Consistency, CategoryWithoutASchoolDocumentTakesItOutOfTheForeignDocuments)
{
    personalData(109);
    Step200Page &p = *frm->tsStep200;
    forwardTo(210);
    Step210Page &q = *frm->tsStep210;
    click(q.Step210rbtHaveTranslate);
    click(q.Step210cbxSchool);
    EXPECT_EQ(field("Translate").toInt(), 2);

    // A category that holds no school-leaving document yet: the record drops it at once.
    click(frm->btnRewind);
    choose(p.Step200edRegType, 102);
    EXPECT_EQ(field("Translate").toInt(), 0);
    forwardTo(210);
    EXPECT_FALSE(q.Step210cbxSchool->isVisible());
    EXPECT_FALSE(q.Step210cbxSchool->isChecked());
}

}  // namespace
