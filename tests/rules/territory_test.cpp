#include "core/unittreemodel.h"

#include "fixture_dm.h"
#include "qstring_print.h"

#include <gtest/gtest.h>


namespace {

// The tree as text: one line per node, two spaces of indent per level, the node's name.
QString dump(const UnitTreeModel &m, const QModelIndex &parent = {}, int depth = 0)
{
    QString out;
    for (int r = 0; r < m.rowCount(parent); ++r) {
        const QModelIndex i = m.index(r, 0, parent);
        out += QString(depth * 2, u' ') + i.data().toString() + u'\n';
        out += dump(m, i, depth + 1);
    }
    return out;
}

// Every node's parent leads back to the node, and each index maps to its stored row and back.
void checkLinks(const UnitTreeModel &m, const QModelIndex &parent = {})
{
    for (int r = 0; r < m.rowCount(parent); ++r) {
        const QModelIndex i = m.index(r, 0, parent);
        ASSERT_TRUE(i.isValid());
        EXPECT_EQ(m.parent(i), parent);
        EXPECT_EQ(m.indexOfRow(m.storageRow(i)), i);
        EXPECT_EQ(m.index(r, UnitTreeModel::TerIDColumn, parent).data().toString(),
                  m.table()->raw(m.storageRow(i), "TerID").toString());
        checkLinks(m, i);
    }
}

class TerritoryFixture : public ::testing::Test {
protected:
    std::unique_ptr<TDM> dm = rules_test::fixtureDM();
    UnitTreeModel tree{dm->mdKOATUU};

    void view(int mode, const char *region)
    {
        dm->TerFilterMode = mode;
        dm->CurrRegID = QString::fromLatin1(region);
        dm->mdKOATUU->refilter();
    }
};

TEST_F(TerritoryFixture, RegionViewShowsTheRegionsUnitsUnderTheirCitiesAndDistricts)
{
    view(0, "01");
    EXPECT_EQ(dump(tree), "м.Сімферополь\n"
                          "  Залізничний район міста\n"
                          "  смт Аерофлотське\n"
                          "Бахчисарайський район\n"
                          "  м.Бахчисарай\n"
                          "  с.Ароматне\n");
    checkLinks(tree);
    view(0, "80");
    EXPECT_EQ(dump(tree), "Голосіївський район міста\n");
}

TEST_F(TerritoryFixture, RegionCodesThatAreNoRegionShowNothing)
{
    for (const char *region : {"00", "99", "", "1"}) {
        view(0, region);
        EXPECT_EQ(dm->mdKOATUU->visibleCount(), 0) << region;
        EXPECT_EQ(tree.rowCount(), 0) << region;
    }
    for (int mode : {2, -1}) {
        view(mode, "01");
        EXPECT_EQ(dm->mdKOATUU->visibleCount(), 0) << mode;
    }
}

TEST_F(TerritoryFixture, SchoolViewShowsKindsZeroToThreeUnderTheRegions)
{
    view(1, "01");
    EXPECT_EQ(dump(tree), "Автономна Республіка Крим\n"
                          "  м.Сімферополь\n"
                          "    Залізничний район міста\n"
                          "  Бахчисарайський район\n"
                          "    м.Бахчисарай\n"
                          "м.Київ\n"
                          "  Голосіївський район міста\n");
    checkLinks(tree);
}

TEST_F(TerritoryFixture, OrphansAreRootsAndSiblingsKeepTableOrder)
{
    Table &t = *dm->mdKOATUU;
    // A unit whose parent the table lacks, and one stored before its parent's other children.
    QVector<Table::Row> rows;
    for (int r = 0; r < t.rowCount(); ++r)
        rows.append(t.rowAt(r));
    rows.insert(1, {"0120490000", "0120400000", "с.Перше", 5, "", "01", 9, ""});
    rows.append({"0199900000", "0199000000", "с.Сирота", 5, "", "01", 9, ""});
    t.setRows(rows);
    view(0, "01");
    EXPECT_EQ(dump(tree), "м.Сімферополь\n"
                          "  Залізничний район міста\n"
                          "  смт Аерофлотське\n"
                          "Бахчисарайський район\n"
                          "  с.Перше\n"
                          "  м.Бахчисарай\n"
                          "  с.Ароматне\n"
                          "с.Сирота\n");
    checkLinks(tree);
}

TEST_F(TerritoryFixture, ResetsOnEachReapplicationUnlessDetached)
{
    int resetCount = 0;
    QObject::connect(&tree, &QAbstractItemModel::modelReset, [&] { ++resetCount; });
    view(0, "01");
    EXPECT_EQ(resetCount, 1) << "switching the filter off and on resets once";
    EXPECT_EQ(tree.rowCount(), 2);

    tree.setAttached(false);
    view(0, "80");
    EXPECT_EQ(resetCount, 1);
    EXPECT_EQ(tree.rowCount(), 2) << "a detached tree keeps its nodes";
    tree.setAttached(true);
    EXPECT_EQ(resetCount, 2);
    EXPECT_EQ(dump(tree), "Голосіївський район міста\n");

    dm->mdKOATUU->disableControls();
    view(0, "01");
    EXPECT_EQ(resetCount, 2);
    dm->mdKOATUU->enableControls();
    EXPECT_EQ(resetCount, 3);
    EXPECT_EQ(tree.rowCount(), 2);
}

TEST_F(TerritoryFixture, ShowsTheNameAndTheHiddenColumnsReadOnly)
{
    view(1, "01");
    const QModelIndex crimea = tree.index(0, 0);
    const int row = tree.storageRow(crimea);
    EXPECT_EQ(crimea.data().toString(), "Автономна Республіка Крим");
    EXPECT_EQ(tree.index(0, UnitTreeModel::TerTypeColumn).data().toInt(), 0);
    EXPECT_EQ(tree.index(0, UnitTreeModel::TerMaskColumn).data().toString(), "0100000000");
    EXPECT_EQ(crimea.data(UnitTreeModel::StorageRowRole).toInt(), row);
    EXPECT_FALSE(tree.flags(crimea) & Qt::ItemIsEditable);
    EXPECT_FALSE(tree.indexOfRow(dm->mdKOATUU->rowsWithValue("TerID", "0120480401").first()).isValid())
        << "a village is not in the school view";
}

TEST_F(TerritoryFixture, SchoolFilterListsWhatTheFocusedUnitsMaskCovers)
{
    Table &s = *dm->mdSchools;
    s.setFiltered(true);
    const auto listed = [&](const char *mask) {
        dm->CurrTerMask = QString::fromLatin1(mask);
        s.refilter();
        return s.visibleCount();
    };
    EXPECT_EQ(listed("0000000000"), 0);
    EXPECT_EQ(listed("01101_____"), 1) << "a city lists its schools, not the institutions";
    EXPECT_EQ(listed("01101363__"), 1);
    EXPECT_EQ(listed("0110136300"), 1);
    EXPECT_EQ(listed("0110100000"), 0);
    EXPECT_EQ(listed("01%"), 1);
    EXPECT_EQ(listed("80________"), 0);
    // The filter sees a changed row at its next application.
    s.setRawValue(0, s.requireField("TerPlace"), "8036100000");
    EXPECT_EQ(listed("80________"), 1);
    EXPECT_EQ(listed("01101_____"), 0);
}

TEST_F(TerritoryFixture, RegionViewSeesChangedRows)
{
    view(0, "80");
    ASSERT_EQ(dm->mdKOATUU->visibleCount(), 1);
    Table &t = *dm->mdKOATUU;
    t.setRawValue(t.rowsWithValue("TerID", "0110165300").first(), t.requireField("RegID"), "80");
    view(0, "80");
    EXPECT_EQ(dump(tree), "смт Аерофлотське\nГолосіївський район міста\n") << "both roots, in table order";
}

}  // namespace
