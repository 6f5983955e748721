#include "steps/walkfixture.h"

using namespace steptest;

namespace {

TEST_F(Walk, ApplicantInAnInstitutionReachesPrinting)
{
    click(frm->btnStart);
    forwardTo(120);
    forwardTo(200);

    Step200Page &p = *frm->tsStep200;
    EXPECT_EQ(field("RegType").toInt(), 104);
    EXPECT_FALSE(p.Step200edRegType->isEnabled());
    choose(p.Step200edRegion, QStringLiteral("05"));
    typeAndLeave(p.Step200edBirthDay, QStringLiteral("10.05.1990"));
    choose(p.Step200edDocType, 1);
    choose(p.Step200edBullLang, 1);
    EXPECT_FALSE(frm->btnForward->isEnabled());
    pickSchool(QStringLiteral("0522400000"));  // Літинський район: its one institution
    EXPECT_EQ(field("SCID").toString(), QStringLiteral("{443F1AFC-942B-51E6-A10F-D3C329BB27FF}"));
    shot("prison_step200");
    forwardTo(210);

    // The address is the institution's and cannot be changed; no house number is needed.
    Step210Page &q = *frm->tsStep210;
    EXPECT_FALSE(q.Step210gbxAddress->isEnabled());
    EXPECT_EQ(field("TerPlace").toString(), QStringLiteral("0522455100"));
    EXPECT_EQ(q.Step210mTerAddress->toPlainText(), QStringLiteral("смт Літин, Літинський район, Вінницька область"));
    EXPECT_TRUE(q.Step210cbxSchool->isVisible());
    answerNoTwice();
    shot("prison_step210");
    forwardTo(220);
    forwardTo(230);
    tickSubjects({1, 2});
    forwardTo(300);
    EXPECT_EQ(DM->mdRegCenters->value("RCID").toInt(), 5);
    EXPECT_EQ(DM->mdSubjects->lookup("SubjID", 2, "LangID").toInt(), 1);
    EXPECT_EQ(field("RegNum").toString().size(), 10);
}

}  // namespace
