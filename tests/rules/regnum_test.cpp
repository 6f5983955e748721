#include "core/regnum.h"

#include "fixture_dm.h"
#include "qstring_print.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

TEST(TextHash32, KnownValues)
{
    const struct {
        const char *text;
        quint32 hash;
    } cases[] = {
        {"", 0},
        {"AB", 100416},
        {"ab", 100416},  // Latin capitals hash as small letters
        {"{00000000-0000-0000-0000-000000000000}", 1042467056},
        // One bit more in the last digit, two rotations before the end.
        {"{00000000-0000-0000-0000-000000000001}", 1042467056u ^ (1u << 10)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TextHash32(QString::fromLatin1(c.text)), c.hash) << c.text;
}

TEST(TenDigits, LeadingZerosToTenDigits)
{
    EXPECT_EQ(TenDigits(100416), "0000100416");
    EXPECT_EQ(TenDigits(0), "0000000000");
    EXPECT_EQ(TenDigits(999999999), "0999999999");
    EXPECT_EQ(TenDigits(4294967295u), "4294967295");
}

TEST(GetRegNum, DrawsANewIdentifierAndItsNumber)
{
    auto dm = rules_test::fixtureDM();
    const QRegularExpression guid("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$");
    const QRegularExpression tenDigits("^[0-9]{10}$");
    EXPECT_FALSE(dm->RegInProgress);

    dm->GetRegNum();
    const QString first = dm->mdStudent->text("STID");
    EXPECT_TRUE(dm->RegInProgress);
    EXPECT_TRUE(guid.match(first).hasMatch()) << first.toStdString();
    EXPECT_TRUE(tenDigits.match(dm->mdStudent->text("RegNum")).hasMatch());
    EXPECT_EQ(dm->mdStudent->text("RegNum"), TenDigits(TextHash32(first)));

    dm->GetRegNum();
    EXPECT_NE(dm->mdStudent->text("STID"), first);
    EXPECT_EQ(dm->mdStudent->text("RegNum"), TenDigits(TextHash32(dm->mdStudent->text("STID"))));
}

TEST(GetRegNum, StoresNothingOutsideEditState)
{
    auto dm = rules_test::fixtureDM();
    dm->mdStudent->post();
    dm->GetRegNum();
    EXPECT_TRUE(dm->RegInProgress);
    EXPECT_TRUE(dm->mdStudent->isNull("STID"));
    EXPECT_TRUE(dm->mdStudent->isNull("RegNum"));
}

}  // namespace
