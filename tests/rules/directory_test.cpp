// The territorial rules over the compiled directories, as the pickers use them.

#include "core/unittreemodel.h"
#include "core/wildmatch.h"

#include "fixture_dm.h"
#include "qstring_print.h"
#include "support/testing.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

class Directory : public ::testing::Test {
protected:
    TDM &dm = testing_support::loadedDM();
    Table &units = *dm.mdKOATUU;
    int fTerID = units.requireField("TerID"), fParent = units.requireField("ParentID"),
        fType = units.requireField("TerType"), fMask = units.requireField("TerMask"),
        fRegID = units.requireField("RegID");

    void SetUp() override { units.setFiltered(true); }

    void view(int mode, const QString &region)
    {
        dm.TerFilterMode = mode;
        dm.CurrRegID = region;
        units.refilter();
    }
    QString terID(int row) const { return units.raw(row, fTerID).toString(); }
    int type(int row) const { return units.raw(row, fType).toInt(); }

    // The stored rows a view should accept, found by scanning the rows directly.
    QList<int> rowsWhere(const std::function<bool(int)> &pred) const
    {
        QList<int> out;
        for (int r = 0; r < units.rowCount(); ++r)
            if (pred(r))
                out.append(r);
        return out;
    }
    QList<int> visibleRows() const
    {
        QList<int> out;
        for (int p = 0; p < units.visibleCount(); ++p)
            out.append(units.visibleRow(p));
        return out;
    }
    QList<int> roots(const UnitTreeModel &tree) const
    {
        QList<int> out;
        for (int r = 0; r < tree.rowCount(); ++r)
            out.append(tree.storageRow(tree.index(r, 0)));
        return out;
    }
    // Every node that is not a root hangs under the accepted row its ParentID names.
    void checkParents(const UnitTreeModel &tree) const
    {
        for (int row : visibleRows()) {
            const QModelIndex parent = tree.parent(tree.indexOfRow(row));
            if (parent.isValid()) {
                EXPECT_EQ(terID(tree.storageRow(parent)), units.raw(row, fParent).toString())
                    << terID(row).toStdString();
            }
        }
    }
};

TEST_F(Directory, SchoolViewIsKindsZeroToThreeWithTheRegionsAsRoots)
{
    UnitTreeModel tree(&units);
    view(1, "00");
    const QList<int> expected = rowsWhere([&](int r) { return type(r) >= 0 && type(r) <= 3; });
    EXPECT_EQ(visibleRows(), expected);
    EXPECT_EQ(roots(tree), rowsWhere([&](int r) { return type(r) == 0; }));
    EXPECT_EQ(tree.rowCount(), 27);
    checkParents(tree);

    // A city below a district lies under its district; a divided city holds its city districts.
    const int bakhchysarai = units.rowsWithValue("TerID", "0120410100").first();
    EXPECT_EQ(tree.parent(tree.indexOfRow(bakhchysarai)).data().toString(), "Бахчисарайський район");
    const QModelIndex simferopol = tree.indexOfRow(units.rowsWithValue("TerID", "0110100000").first());
    QStringList districts;
    for (int r = 0; r < tree.rowCount(simferopol); ++r)
        districts << tree.index(r, 0, simferopol).data().toString();
    EXPECT_TRUE(districts.contains("Залізничний район міста")) << districts.join(", ").toStdString();
    for (int r = 0; r < tree.rowCount(simferopol); ++r)
        EXPECT_EQ(type(tree.storageRow(tree.index(r, 0, simferopol))), 3);
}

TEST_F(Directory, KyivShowsItsTenCityDistrictsAsRoots)
{
    UnitTreeModel tree(&units);
    view(0, "80");
    EXPECT_EQ(units.visibleCount(), 10);
    EXPECT_EQ(tree.rowCount(), 10);
    for (int row : visibleRows())
        EXPECT_EQ(type(row), 3);
    EXPECT_FALSE(units.isVisible(units.rowsWithValue("TerID", "8000000000").first()));
}

TEST_F(Directory, EveryRegionViewHangsUnderTheUnitsDirectlyBelowTheRegion)
{
    UnitTreeModel tree(&units);
    const Table &regions = *dm.mdRegions;
    ASSERT_EQ(regions.rowCount(), 27);
    for (int g = 0; g < regions.rowCount(); ++g) {
        const QString reg = regions.raw(g, "RegID").toString();
        SCOPED_TRACE(reg.toStdString());
        view(0, reg);
        EXPECT_EQ(visibleRows(), rowsWhere([&](int r) {
                      return units.raw(r, fRegID).toString() == reg && type(r) != 0 && type(r) != 8;
                  }));
        EXPECT_EQ(roots(tree), rowsWhere([&](int r) {
                      return units.isVisible(r) && units.raw(r, fParent).toString() == reg + "00000000";
                  }));
        checkParents(tree);
    }
}

TEST_F(Directory, CodesThatAreNoRegionShowNothing)
{
    UnitTreeModel tree(&units);
    for (const char *region : {"00", "99"}) {
        view(0, region);
        EXPECT_EQ(units.visibleCount(), 0);
        EXPECT_EQ(tree.rowCount(), 0);
    }
}

TEST_F(Directory, DividedCitiesAreTheCitiesWithCityDistricts)
{
    view(1, "00");
    QSet<QString> withDistricts;
    for (int r : rowsWhere([&](int r) { return type(r) == 3; })) {
        const int parent = units.rowsWithValue("TerID", units.raw(r, fParent)).first();
        if (type(parent) == 1)
            withDistricts.insert(terID(parent));
    }
    EXPECT_EQ(withDistricts.size(), 24);
    for (const QString &city : withDistricts)
        EXPECT_TRUE(WildMatch(TDM::DividedCities, "*" + city + "*", true)) << city.toStdString();
}

TEST_F(Directory, AddressIsTheSameAfterEitherPicker)
{
    Table &st = *dm.mdStudent;
    st.setValue("TerPlace", "0110136300");
    st.setValue("PostIndex", "95006");
    st.setValue("StreetType", 2);
    st.setValue("StreetName", "Садовий");
    st.setValue("HouseNum", "3");
    st.setValue("FlatNum", QVariant());
    const QString expected = QStringLiteral("бульвар  Садовий, буд.3, Залізничний район міста, м.Сімферополь, "
                                            "Автономна Республіка Крим, 95006");
    for (const auto &[mode, region] : {std::pair{1, "00"}, {0, "80"}, {0, "01"}, {0, "99"}}) {
        view(mode, QString::fromLatin1(region));
        dm.GetFullAddress();
        EXPECT_EQ(st.text("FullAddress"), expected) << mode << " " << region;
    }
}

TEST_F(Directory, SchoolListFollowsTheFocusedUnitsMask)
{
    Table &schools = *dm.mdSchools;
    const int fPlace = schools.requireField("TerPlace"), fPrison = schools.requireField("IsPrison");
    schools.setFiltered(true);
    const auto listed = [&](const QString &mask) {
        dm.CurrTerMask = mask;
        schools.refilter();
        QList<int> out;
        for (int p = 0; p < schools.visibleCount(); ++p)
            out.append(schools.visibleRow(p));
        return out;
    };
    const auto schoolsWhere = [&](const std::function<bool(const QString &)> &place) {
        QList<int> out;
        for (int r = 0; r < schools.rowCount(); ++r)
            if (schools.raw(r, fPrison).toInt() == 0 && place(schools.raw(r, fPlace).toString()))
                out.append(r);
        return out;
    };
    EXPECT_TRUE(listed("0000000000").isEmpty());
    const QList<int> kyiv = listed("80________");
    EXPECT_EQ(kyiv, schoolsWhere([](const QString &p) { return p.startsWith("80"); }));
    EXPECT_GT(kyiv.size(), 100);
    EXPECT_EQ(listed("01204_____"), schoolsWhere([](const QString &p) { return p.startsWith("01204"); }));
    EXPECT_EQ(listed("0120410100"), schoolsWhere([](const QString &p) { return p == "0120410100"; }));
    EXPECT_TRUE(listed("0500000000").isEmpty()) << "a region lists nothing";
    dm.CurrTerMask = "0000000000";
    schools.refilter();
}

TEST(SubjectsOfTheDirectory, PairCodesOfTheCompiledTable)
{
    TDM &dm = testing_support::loadedDM();
    rules_test::tickSubjects(dm, {{1, 0}, {3, 1}, {12, 0}});
    dm.GetSelectedSubjs();
    EXPECT_EQ(dm.mdSubjLang->text("BarCode"), "01115800");
    EXPECT_EQ(dm.mdSubjLang->text("Lang2Name"), "українська");
    rules_test::tickSubjects(dm, {{17, 2}, {8, 7}, {16, 0}, {2, 0}});
    dm.GetSelectedSubjs();
    EXPECT_EQ(dm.mdSubjLang->text("BarCode"), "02576265");
    rules_test::tickSubjects(dm, {});
}

}  // namespace
