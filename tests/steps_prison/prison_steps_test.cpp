// Steps 200 and 210 in the penitentiary edition: one category, an institution instead of a
// school, and the institution's address as the applicant's.

#include "pickers/picker_testing.h"
#include "steps/pickerdrive.h"
#include "steps/stepfixture.h"

#include "data/frmschool.h"
#include "wizard/page200.h"
#include "wizard/page210.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>

using namespace steptest;

namespace {

const QString kLityn = QStringLiteral("{443F1AFC-942B-51E6-A10F-D3C329BB27FF}");  // no street, no house
const QString kLitynDistrict = QStringLiteral("0522400000");

struct PrisonSteps : ::testing::Test {
    Hosted<Step200Page> h200;
    Step200Page &p = *h200.page;

    PrisonSteps() { p.setClock(fixedNow); }

    // The institution chosen through the picker, as the applicant does it.
    void chooseInstitution()
    {
        drivePicker<TfrmSchool>(
            [&] {
                activate(&p);
                QTest::mouseClick(p.Step200btnGetSchool, Qt::LeftButton);
            },
            [](TfrmSchool *form) {
                picker_testing::clickUnit(form, kLitynDistrict);
                picker_testing::press(form, "btnOk");
            });
    }
};

TEST_F(PrisonSteps, OnlyThePenitentiaryCategoryFixedAtOnce)
{
    EXPECT_EQ(p.Step200lbRegName->text(),
              QStringLiteral("Укажіть назву регіону, у якому розташована установа виконання покарань:"));
    EXPECT_FALSE(p.Step200edRegType->isEnabled());
    ASSERT_EQ(p.Step200edRegType->count(), 1);
    EXPECT_EQ(field("RegType").toInt(), 104);
    EXPECT_TRUE(p.gbxEOInfo->isVisible());
    EXPECT_EQ(p.gbxEOInfo->title(), QStringLiteral(" Установа виконання покарань: "));
}

TEST_F(PrisonSteps, InstitutionGivesTheAddressAndCompletesStep210WithoutAHouse)
{
    choose(p.Step200edRegion, QStringLiteral("05"));
    typeAndLeave(p.Step200edBirthDay, QStringLiteral("10.05.1990"));
    choose(p.Step200edDocType, 1);
    choose(p.Step200edBullLang, 1);
    EXPECT_FALSE(h200.forward->isEnabled());
    DM->mdStudent->setValue("FlatNum", QStringLiteral("7"));

    chooseInstitution();
    EXPECT_EQ(field("SCID").toString(), kLityn);
    EXPECT_TRUE(p.Step200mSchool->text().contains(QStringLiteral("\nРозташування установи: ")));
    EXPECT_TRUE(h200.forward->isEnabled());
    EXPECT_EQ(field("TerPlace").toString(), QStringLiteral("0522455100"));
    EXPECT_EQ(field("PostIndex").toString(), QStringLiteral("22300"));
    EXPECT_EQ(field("StreetType").toInt(), 0);
    EXPECT_TRUE(field("FlatNum").isNull());
    EXPECT_EQ(DM->CurrRegID, QStringLiteral("05"));
    EXPECT_EQ(DM->TerFilterMode, 0);

    Hosted<Step210Page> h210(false);
    Step210Page &q = *h210.page;
    EXPECT_FALSE(q.Step210gbxAddress->isEnabled());
    EXPECT_FALSE(q.Step210btnGetAddress->isEnabled());
    q.enterStep();
    // The address cannot be edited: the keyboard starts at the first question.
    EXPECT_EQ(focused(&q), q.Step210rbtWithOutConclusion);
    EXPECT_EQ(q.Step210mTerAddress->toPlainText(),
              QStringLiteral("смт Літин, Літинський район, Вінницька область"));
    EXPECT_TRUE(q.Step210cbxSchool->isVisible());  // category 104 holds its school document
    QTest::mouseClick(q.Step210rbtWithOutConclusion, Qt::LeftButton);
    QTest::mouseClick(q.Step210rbtNoTranslate, Qt::LeftButton);
    EXPECT_TRUE(h210.forward->isEnabled());
    EXPECT_EQ(DM->mdRegCenters->value("RCID").toInt(), 5);
}

}  // namespace
