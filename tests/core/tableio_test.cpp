#include "core/dm.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

Table makeTable()
{
    return Table("t", {{"ID", FieldType::Integer, 0}, {"Name", FieldType::String, 20}});
}

// Values come out the same whether they are copied (UTF-8 text) or point into the text
// (compiled UTF-16 text that lives as long as the program).
TEST(TableText, ValuesNullsAndEscapes)
{
    const QByteArray utf8 = "# a comment before the header\nID\tName\t_note\n"
                            "1\tКиїв\tx\n-7\t\tx\n2147483647\t\\N\tx\n\\N\ta\\tb\\nc\\\\d\\re\tx\r\n\n";
    const QString utf16 = QString::fromUtf8(utf8);
    const Table t = makeTable();
    for (const auto &values : {parseTableText(t, utf8), parseTableText(t, QStringView(utf16), true)}) {
        ASSERT_EQ(values.size(), 8);
        EXPECT_EQ(values[0].toInt(), 1);
        EXPECT_EQ(values[1].toString(), QStringLiteral("Київ"));
        EXPECT_EQ(values[2].toInt(), -7);
        EXPECT_FALSE(values[3].isNull()) << "an empty value is an empty text, not Null";
        EXPECT_TRUE(values[3].isValid());
        EXPECT_EQ(values[3].toString(), QString());
        EXPECT_EQ(values[4].toInt(), 2147483647);
        EXPECT_FALSE(values[5].isValid()) << "\\N is Null";
        EXPECT_FALSE(values[6].isValid());
        EXPECT_EQ(values[7].toString(), QStringLiteral("a\tb\nc\\d\re"));
    }
}

// One byte-order mark before the header is how some editors save a file; a second one is text
// and names no field. Both forms of the text must agree.
TEST(TableText, OneByteOrderMarkIsSkipped)
{
    const Table t = makeTable();
    const QByteArray bom = "\xef\xbb\xbf";
    const QString mark(QChar(0xFEFF));
    const QString text = mark + QStringLiteral("ID\tName\n1\tа\n");
    for (const auto &values : {parseTableText(t, bom + "ID\tName\n1\tа\n"), parseTableText(t, QStringView(text), false)}) {
        ASSERT_EQ(values.size(), 2);
        EXPECT_EQ(values[0].toInt(), 1);
    }
    EXPECT_TRUE(parseTableText(t, bom).isEmpty());
    EXPECT_TRUE(parseTableText(t, QStringView(mark), false).isEmpty());
    const QString twice = mark + mark + QStringLiteral("ID\tName\n");
    EXPECT_THROW(parseTableText(t, bom + bom + "ID\tName\n"), TableError);
    EXPECT_THROW(parseTableText(t, QStringView(twice), false), TableError);
}

TEST(TableText, BrokenTextNamesTableLineAndReason)
{
    const Table t = makeTable();
    const struct {
        const char *text;
        const char *reason;
    } cases[] = {
        {"ID\tName\n1\ta\nx\tb\n", "line 3: ID is not a number"},
        {"ID\tName\n2147483648\tb\n", "line 2: ID is not a number"},
        {"ID\tName\n1\ta\tb\n", "line 2: more values than fields"},
        {"ID\tName\n1\n", "line 2: 1 values for 2 fields"},
        {"ID\tSurname\n", "line 1: unknown field Surname"},
    };
    for (const auto &c : cases) {
        try {
            parseTableText(t, QByteArray(c.text));
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const TableError &e) {
            EXPECT_EQ(std::string(e.what()), std::string("t, ") + c.reason) << c.text;
        }
    }
}

TEST(TableText, ValuesOfCompiledTablesOutliveTheirTables)
{
    QString name;
    {
        auto dm = std::make_unique<TDM>();
        dm->openTable(dm->mdKOATUU);
        ASSERT_TRUE(dm->mdKOATUU->locate("TerID", QStringLiteral("8000000000")));
        name = dm->mdKOATUU->text("TerName");
    }
    // The text points into the program's compiled data, not into the deleted table.
    EXPECT_EQ(name, QStringLiteral("м.Київ"));
    EXPECT_EQ(name.toUtf8(), QByteArray("м.Київ"));
}

TEST(TableText, ValuesMustMakeWholeRows)
{
    Table t = makeTable();
    EXPECT_THROW(t.setValues({1, "a", 2}), TableError);
    t.setValues({1, "a", 2, "b"});
    EXPECT_EQ(t.rowCount(), 2);
    EXPECT_EQ(t.raw(1, 1).toString(), "b");
    EXPECT_EQ(t.rowAt(1), (Table::Row{2, "b"}));
}

}  // namespace
