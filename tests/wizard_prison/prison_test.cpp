#include "../wizard/wizardfixture.h"

#include "core/edition.h"
#include "wizard/page200.h"
#include "wizard/page210.h"
#include "wizard/stepeditors.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QLineEdit>
#include <QPushButton>

TEST_F(WizardTest, PenitentiaryEditionFixesTheCategoryAndTheAddress)
{
    ASSERT_NE(PrisonEdition, 0);
    Step200Page *p200 = frm->tsStep200;
    EXPECT_EQ(p200->Step200lbRegName->text(),
              QStringLiteral("Укажіть назву регіону, у якому розташована установа виконання покарань:"));
    EXPECT_FALSE(p200->Step200edRegType->isEnabled());
    EXPECT_EQ(DM->mdStudent->value(QStringLiteral("RegType")).toInt(), 104);
    EXPECT_EQ(p200->Step200edRegType->currentData().toInt(), 104);
    EXPECT_EQ(DM->mdStudent->state(), Table::State::Edit);

    Step210Page *p = frm->tsStep210;
    for (QWidget *w : std::initializer_list<QWidget *>{
             p->Step210gbxAddress, p->Step210lbAddressInfo, p->Step210lbTerAddress, p->Step210btnGetAddress,
             p->Step210lbPostIndex, p->Step210edPostIndex, p->Step210lbStreetType, p->Step210edStreetType,
             p->Step210lbStreetName, p->Step210edStreetName, p->Step210lbHouseNum, p->Step210edHouseNum,
             p->Step210lbFlatNum, p->Step210edFlatNum})
        EXPECT_FALSE(w->isEnabled()) << qPrintable(w->objectName());
}

TEST_F(WizardTest, PenitentiaryEditionWalksTheSameSteps)
{
    const int steps[] = {100, 110, 120, 200, 210, 220, 230, 300, 310, 900};
    for (int s : steps) {
        goTo(s);
        EXPECT_EQ(processStep(), s);
    }
    EXPECT_TRUE(frm->btnFinish->isVisibleTo(frm.get()));
    goTo(100);
    EXPECT_FALSE(DM->RegInProgress);
}
