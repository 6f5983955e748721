#include "core/aboutinfo.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

TEST(VersionText, StringFirstThenFixedNumbers)
{
    using Fixed = std::array<int, 4>;
    struct Case { const char *what; VersionRecord record; QString text; };
    const Case cases[] = {
        {"version string", {QStringLiteral("1.0.0.3"), std::nullopt}, QStringLiteral("Версія 1.0.0.3")},
        {"string wins over the numbers", {QStringLiteral("2.1 beta"), Fixed{9, 9, 9, 9}},
         QStringLiteral("Версія 2.1 beta")},
        {"only the fixed numbers", {QString(), Fixed{1, 0, 0, 3}}, QStringLiteral("Версія 1.0.0.3")},
        {"fixed numbers of several digits", {QString(), Fixed{12, 0, 345, 6}},
         QStringLiteral("Версія 12.0.345.6")},
        {"nothing to read", {QString(), std::nullopt}, QString()},
        {"stand-in regional centres", {QStringLiteral("1.0.0.3"), std::nullopt, true},
         QStringLiteral("Версія 1.0.0.3\nдані регіональних центрів — зразок")},
        {"stand-in centres, no version", {QString(), std::nullopt, true},
         QStringLiteral("дані регіональних центрів — зразок")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VersionText(c.record), c.text) << c.what;
}

TEST(VersionText, ThisBuildCarriesTheProjectVersion)
{
    const VersionRecord v = ProgramVersion();
    EXPECT_EQ(v.fileVersion, QStringLiteral(TERSA_VERSION));
    ASSERT_TRUE(v.fixed.has_value());
    const QStringList parts = QStringLiteral(TERSA_VERSION).split(QLatin1Char('.'));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ((*v.fixed)[i], i < parts.size() ? parts[i].toInt() : 0) << i;
}

}  // namespace
