#include "steps/walkfixture.h"

using namespace steptest;

namespace {

TEST_F(Walk, OrdinaryApplicantReachesPrinting)
{
    ASSERT_EQ(step(), 100);
    click(frm->btnStart);
    ASSERT_EQ(step(), 110);
    forwardTo(120);
    forwardTo(200);

    Step200Page &p = *frm->tsStep200;
    EXPECT_FALSE(frm->btnForward->isEnabled());
    choose(p.Step200edRegion, QStringLiteral("46"));
    typeAndLeave(p.Step200edBirthDay, QStringLiteral("02.09.1996"));
    choose(p.Step200edDocType, 2);
    typeAndLeave(p.Step200edPhones, QStringLiteral("0501234567;0322123456"));
    choose(p.Step200edBullLang, 5);
    choose(p.Step200edRegType, 101);
    EXPECT_TRUE(p.gbxEOInfo->isVisible());
    EXPECT_FALSE(frm->btnForward->isEnabled());
    pickSchool(QStringLiteral("4610136900"));  // Франківський район міста Львова, its first school
    const QVariant school = field("SCID");
    ASSERT_FALSE(school.isNull());
    EXPECT_TRUE(DM->mdSchools->lookup("EOID", school, "TerPlace").toString().startsWith(QStringLiteral("46101369")));
    shot("step200");
    forwardTo(210);

    Step210Page &q = *frm->tsStep210;
    EXPECT_EQ(q.Step210cbxDocs->text(), QStringLiteral("свідоцтво про народження"));
    EXPECT_FALSE(q.Step210cbxSchool->isVisible());
    EXPECT_EQ(frm->focusWidget(), q.Step210btnGetAddress);
    pickPlace(QStringLiteral("4610136900"));
    EXPECT_EQ(field("TerPlace").toString(), QStringLiteral("4610136900"));
    typeAndLeave(q.Step210edPostIndex, QStringLiteral("79011"));
    choose(q.Step210edStreetType, 1);
    typeInto(q.Step210edStreetName, QStringLiteral("Шкільна"));
    typeInto(q.Step210edHouseNum, QStringLiteral("3б"));
    typeInto(q.Step210edFlatNum, QStringLiteral("4"));
    answerNoTwice();
    EXPECT_EQ(DM->mdRegCenters->value("RCID").toInt(), 2);
    shot("step210");
    forwardTo(220);
    forwardTo(230);

    EXPECT_FALSE(frm->btnForward->isEnabled());
    tickSubjects({1, 3, 12});
    choose(frm->tsStep230->selector(3), 2);
    shot("step230");
    forwardTo(300);

    // The record the print sequence starts from.
    EXPECT_EQ(field("BirthDay").toDate(), QDate(1996, 9, 2));
    EXPECT_EQ(field("DocType").toInt(), 2);
    EXPECT_EQ(field("Phones").toString(), QStringLiteral("0501234567;0322123456"));
    EXPECT_EQ(field("BullLang").toInt(), 5);
    EXPECT_EQ(field("RegType").toInt(), 101);
    EXPECT_EQ(field("PostIndex").toString(), QStringLiteral("79011"));
    EXPECT_EQ(field("StreetType").toInt(), 1);
    EXPECT_EQ(field("StreetName").toString(), QStringLiteral("Шкільна"));
    EXPECT_EQ(field("HouseNum").toString(), QStringLiteral("3Б"));
    EXPECT_EQ(field("FlatNum").toString(), QStringLiteral("4"));
    EXPECT_EQ(field("Umovi").toInt(), 0);
    EXPECT_EQ(field("Translate").toInt(), 0);
    EXPECT_EQ(field("RegNum").toString().size(), 10);
    EXPECT_TRUE(DM->RegInProgress);
    QList<QPair<int, int>> chosen;
    const Table &s = *DM->mdSubjects;
    for (int r = 0; r < s.rowCount(); ++r)
        if (s.raw(r, "Checked").toInt() != 0)
            chosen << qMakePair(s.raw(r, "SubjID").toInt(), s.raw(r, "LangID").toInt());
    EXPECT_EQ(chosen, (QList<QPair<int, int>>{{1, 0}, {3, 2}, {12, 0}}));

    // Back and forth keeps everything, and the steps stay complete.
    click(frm->btnRewind);
    click(frm->btnRewind);
    click(frm->btnRewind);
    click(frm->btnRewind);
    ASSERT_EQ(step(), 200);
    EXPECT_TRUE(frm->btnForward->isEnabled());
    EXPECT_EQ(p.Step200edBirthDay->text(), QStringLiteral("02.09.1996"));
    forwardTo(210);
    EXPECT_EQ(frm->focusWidget(), frm->btnForward);
    forwardTo(220);
    forwardTo(230);
    forwardTo(300);
}

}  // namespace
