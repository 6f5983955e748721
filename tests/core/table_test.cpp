#include "core/table.h"

#include <gtest/gtest.h>

namespace {

// A small table with a key, a second field and a filter on the second field.
struct TableFixture : ::testing::Test {
    Table t{"t", {{"ID", FieldType::Integer, 0}, {"Name", FieldType::String, 10}}};
    void SetUp() override
    {
        t.addIndex("ID");
        t.setRows({{1, "a"}, {2, "b"}, {3, QVariant()}, {4, "b"}});
        t.open();
    }
};

TEST_F(TableFixture, LocateAndLookupByKey)
{
    EXPECT_TRUE(t.locate("ID", 3));
    EXPECT_TRUE(t.value("Name").isNull());
    t.first();
    EXPECT_EQ(t.lookup("ID", 2, "Name").toString(), "b");
    EXPECT_EQ(t.currentRow(), 0) << "lookup must not move the current row";
    EXPECT_FALSE(t.locate("ID", 9));
    EXPECT_EQ(t.currentRow(), 0) << "a failed locate leaves the current row";
    EXPECT_TRUE(t.lookup("ID", 9, "Name").isNull());
}

TEST_F(TableFixture, FilterHidesRowsFromCursorAndLocate)
{
    t.setFilterRule([](const Table &tb, int row) { return tb.raw(row, 1).toString() == "b"; });
    t.setFiltered(true);
    EXPECT_EQ(t.visibleCount(), 2);
    EXPECT_EQ(t.currentRow(), 1) << "the current row moves to the first visible one";
    EXPECT_FALSE(t.locate("ID", 1));
    EXPECT_TRUE(t.next());
    EXPECT_EQ(t.value("ID").toInt(), 4);
    EXPECT_FALSE(t.next());
    EXPECT_TRUE(t.eof());
    t.setFiltered(false);
    EXPECT_EQ(t.visibleCount(), 4);
}

TEST_F(TableFixture, IndexFollowsWrites)
{
    t.locate("ID", 2);
    t.setValue("ID", 20);
    EXPECT_EQ(t.findRow("ID", 2), -1);
    EXPECT_EQ(t.findRow("ID", 20), 1);
}

// The unit tree finds parents through the same index the pickers locate by: the first stored
// row of a key, whatever the filter hides, and the index kept up with writes.
TEST_F(TableFixture, FirstStoredRowOfAKeyIgnoresTheFilter)
{
    const int name = t.requireField("Name");
    EXPECT_EQ(t.firstStoredRow(name, "b"), 1) << "first of the two rows named b";
    EXPECT_EQ(t.firstStoredRow(name, "z"), -1);
    t.setFilterRule([](const Table &tb, int row) { return tb.raw(row, 0).toInt() > 2; });
    t.setFiltered(true);
    EXPECT_EQ(t.firstStoredRow(name, "b"), 1) << "a hidden row is still the key's first";
    EXPECT_EQ(t.findRow("Name", "b"), 3) << "findRow honours the filter";
    t.setFiltered(false);
    t.locate("ID", 2);
    t.setValue("Name", QString("c"));
    t.prepareIndexes();
    EXPECT_EQ(t.firstStoredRow(name, "b"), 3);
    EXPECT_EQ(t.firstStoredRow(name, "c"), 1);
}

TEST_F(TableFixture, NullIsNotEmpty)
{
    t.locate("ID", 1);
    t.setValue("Name", QString(""));
    EXPECT_FALSE(t.value("Name").isNull());
    t.setValue("Name", QVariant());
    EXPECT_TRUE(t.value("Name").isNull());
}

TEST_F(TableFixture, RefilterReappliesTheRuleAsOneChange)
{
    QString wanted = "b";
    t.setFilterRule([&](const Table &tb, int row) { return tb.raw(row, 1).toString() == wanted; });
    t.setFiltered(true);
    t.locate("ID", 4);
    int applied = 0;
    QObject::connect(&t, &Table::filterApplied, [&] { ++applied; });
    t.refilter();
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(t.currentRow(), 3) << "a row still accepted stays current";
    wanted = "a";
    t.refilter();
    EXPECT_EQ(applied, 2);
    EXPECT_EQ(t.visibleCount(), 1);
    EXPECT_EQ(t.currentRow(), 0) << "a hidden current row gives way to the first accepted one";
}

TEST_F(TableFixture, VersionMovesWithEveryChangeOfTheRows)
{
    quint64 v = t.version();
    t.refilter();
    t.first();
    t.lookup("ID", 2, "Name");
    EXPECT_EQ(t.version(), v) << "reading and filtering change nothing";
    t.setValue("Name", "z");
    EXPECT_GT(t.version(), v);
    v = t.version();
    t.append();
    EXPECT_GT(t.version(), v);
    v = t.version();
    t.setRows({{7, "q"}});  // fewer rows than the index of the current (appended) row
    EXPECT_GT(t.version(), v);
    EXPECT_EQ(t.currentRow(), 0);
}

TEST(Table, WritesKeepToTheFieldsWidth)
{
    Table t{"t", {{"Street", FieldType::String, 5}, {"Key", FieldType::Guid, 38}, {"N", FieldType::Integer, 0}}};
    t.setRows({{QVariant(), QVariant(), QVariant()}});
    t.open();
    const QString clef = QString::fromUcs4(U"\U0001D11E");
    struct Case {
        const char *what;
        QVariant in;
        QVariant stored;
    } cases[] = {
        {"fits", "Липи", "Липи"},
        {"exactly the width", "Липки", "Липки"},
        {"cut to the width", QString(150, u'ж'), "жжжжж"},
        {"a pair across the edge left out whole", QString("abcd") + clef, "abcd"},
        {"empty stays empty, not Null", QString(""), QString("")},
        {"Null stays Null", QVariant(), QVariant()},
    };
    for (const Case &c : cases) {
        t.setValue("Street", c.in);
        EXPECT_EQ(t.value("Street"), c.stored) << c.what;
        EXPECT_EQ(t.isNull("Street"), c.stored.isNull()) << c.what;
    }
    t.setRawValue(0, 0, "вулиця Довга");  // any-row writes follow the same rule
    EXPECT_EQ(t.value("Street").toString(), "вулиц");

    const QString key = "{70000C06-610D-414E-84C0-95E4FAC0EC26}";
    t.setValue("Key", key);
    EXPECT_THROW(t.setValue("Key", key + "0"), TableError) << "a cut key would name another row";
    EXPECT_EQ(t.value("Key").toString(), key);
    t.setValue("N", 1234567);  // no width
    EXPECT_EQ(t.value("N").toInt(), 1234567);
    EXPECT_THROW(t.setRawValue(3, 0, "x"), TableError) << "no such row";
}

TEST(Table, ReadOnlyRefusesEveryWriteButANewLoad)
{
    Table t{"t", {{"ID", FieldType::Integer, 0}, {"Checked", FieldType::Integer, 0}}};
    t.addIndex("ID");
    t.setRows({{1, 0}, {2, 0}});
    t.open();
    t.setReadOnly(true, {"Checked"});
    EXPECT_THROW(t.setValue("ID", 5), TableError);
    EXPECT_THROW(t.setRawValue(1, 0, 5), TableError);
    EXPECT_THROW(t.append(), TableError);
    EXPECT_EQ(t.rowCount(), 2);
    EXPECT_EQ(t.findRow("ID", 1), 0) << "the refused writes left the rows and the index alone";
    t.setRawValue(1, 1, 1);  // the field left writable
    EXPECT_EQ(t.raw(1, 1).toInt(), 1);
    EXPECT_THROW(t.setReadOnly(true, {"Nope"}), TableError);
    t.setRows({{3, 0}});
    EXPECT_EQ(t.findRow("ID", 3), 0);
}

TEST(Table, UnknownFieldThrows)
{
    Table t{"t", {{"ID", FieldType::Integer, 0}}};
    EXPECT_THROW(t.value("Nope"), TableError);
}

}  // namespace
