#include "core/tablelistmodel.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

struct TableListModelFixture : ::testing::Test {
    Table t{"t", {{"ID", FieldType::Integer, 0}, {"Name", FieldType::String, 10}, {"Kind", FieldType::Integer, 0}}};
    int wantedKind = 1;
    void SetUp() override
    {
        t.setRows({{1, "a", 1}, {2, "b", 2}, {3, "c", 1}, {4, "d", 2}, {5, "e", 1}});
        t.open();
        t.setFilterRule([this](const Table &tb, int row) { return tb.raw(row, 2).toInt() == wantedKind; });
        t.setFiltered(true);
    }
};

TEST_F(TableListModelFixture, ShowsTheVisibleRowsInPlace)
{
    TableListModel m(&t, {"Name", "ID"});
    ASSERT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.columnCount(), 2);
    EXPECT_EQ(m.index(1, 0).data().toString(), "c");
    EXPECT_EQ(m.index(1, 1).data().toInt(), 3);
    EXPECT_EQ(m.tableRow(m.index(2, 0)), 4);
    EXPECT_EQ(m.indexOfTableRow(4).row(), 2);
    EXPECT_FALSE(m.indexOfTableRow(1).isValid()) << "a row the filter hides has no index";
    EXPECT_EQ(m.fieldColumn("ID"), 1);

    // A value changed in the table reaches the view as a data change.
    QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
    t.setRawValue(2, 1, "z");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).value<QModelIndex>(), m.index(1, 0));
    EXPECT_EQ(m.index(1, 0).data().toString(), "z");
}

TEST_F(TableListModelFixture, DetachedItIgnoresTheFilterUntilAttachedAgain)
{
    TableListModel m(&t, {"Name"});
    QSignalSpy resets(&m, &QAbstractItemModel::modelReset);
    m.setAttached(false);
    wantedKind = 2;
    t.refilter();
    t.refilter();
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(m.rowCount(), 3) << "the count a view was told stays until the reset";
    EXPECT_FALSE(m.index(0, 0).data().isValid()) << "stale rows show nothing rather than other rows";

    m.setAttached(true);
    EXPECT_EQ(resets.count(), 1);
    ASSERT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.index(1, 0).data().toString(), "d");

    // Attached, every re-filter resets it.
    wantedKind = 1;
    t.refilter();
    EXPECT_GT(resets.count(), 1);
    EXPECT_EQ(m.rowCount(), 3);
}

}  // namespace
