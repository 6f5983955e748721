// The region of the penitentiary edition is the institution's: it follows the institution
// chosen, and a region chosen afterwards drops an institution that is not in it, with the
// address that came with it.

#include "steps/walkfixture.h"

using namespace steptest;

namespace {

TEST_F(Walk, RegionFollowsTheInstitutionAndAnotherRegionDropsIt)
{
    toStep200();
    Step200Page &p = *frm->tsStep200;
    choose(p.Step200edRegion, QStringLiteral("85"));
    typeAndLeave(p.Step200edBirthDay, QStringLiteral("10.05.1990"));
    choose(p.Step200edDocType, 1);
    choose(p.Step200edBullLang, 1);
    pickSchool(QStringLiteral("6310100000"));  // м.Харків: an institution of Kharkiv
    EXPECT_EQ(field("TerPlace").toString().left(2), QStringLiteral("63"));
    EXPECT_EQ(p.Step200edRegion->currentText(), QStringLiteral("Харківська область"));
    EXPECT_EQ(DM->CurrRegID, QStringLiteral("63"));
    forwardTo(210);
    answerNoTwice();
    EXPECT_TRUE(frm->btnForward->isEnabled());

    click(frm->btnRewind);
    {
        TDlgAnswerer dlg({mrOk});
        choose(p.Step200edRegion, QStringLiteral("05"));
        EXPECT_EQ(texts(dlg.shown), QStringLiteral("Обрана установа виконання покарань розташована поза регіоном "
                                                   "«Вінницька область».\rВиберіть установу ще раз."));
    }
    for (const char *f : {"SCID", "TerPlace", "PostIndex", "StreetType", "StreetName", "HouseNum"})
        EXPECT_TRUE(field(f).isNull()) << f;
    EXPECT_FALSE(frm->btnForward->isEnabled());

    pickSchool(QStringLiteral("0522400000"));  // Літинський район: its one institution
    EXPECT_EQ(field("TerPlace").toString(), QStringLiteral("0522455100"));
    EXPECT_EQ(p.Step200edRegion->currentText(), QStringLiteral("Вінницька область"));
    forwardTo(210);
    forwardTo(220);
}

}  // namespace
