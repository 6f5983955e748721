#include "support/testing.h"

#include <gtest/gtest.h>

TEST(DataModulePrison, PenitentiaryEditionOffersOnlyItsCategory)
{
    TDM &dm = testing_support::loadedDM();
    Table &rt = *dm.mdRegTypes;
    rt.setFiltered(true);
    QList<int> ids;
    for (bool ok = rt.first(); ok; ok = rt.next())
        ids << rt.value("RegTypeID").toInt();
    EXPECT_EQ(ids, QList<int>{104});
}
