#include "core/dm.h"
#include "core/wildmatch.h"

#include <gtest/gtest.h>

namespace {

struct MatchCase {
    const char *text;
    const char *mask;
    bool ignoreCase;
    bool expected;
};

void PrintTo(const MatchCase &c, std::ostream *os)
{
    *os << '"' << c.text << "\" ~ \"" << c.mask << '"' << (c.ignoreCase ? " (any case)" : "");
}

class WildMatchCases : public ::testing::TestWithParam<MatchCase> {};

TEST_P(WildMatchCases, MatchesWholeText)
{
    const MatchCase &c = GetParam();
    EXPECT_EQ(WildMatch(QString::fromUtf8(c.text), QString::fromUtf8(c.mask), c.ignoreCase), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, WildMatchCases,
    ::testing::Values(
        // The school picker's masks: digits and "?" against a ten-digit code.
        MatchCase{"0120480401", "01204?????", true, true},
        MatchCase{"0120480401", "01204????", true, false},
        MatchCase{"0120480401", "0120480401", true, true},
        MatchCase{"0120480402", "0120480401", true, false},
        MatchCase{"01204804011", "01204?????", true, false},
        // Stars: any run, the empty one included; runs of stars count as one.
        MatchCase{"abc", "*", false, true},
        MatchCase{"", "*", false, true},
        MatchCase{"", "**", false, true},
        MatchCase{"abc", "***", false, true},
        MatchCase{"abc", "a**c", false, true},
        MatchCase{"abc", "abc*", false, true},
        MatchCase{"ab", "abc*", false, false},
        MatchCase{"abc", "*abc", false, true},
        MatchCase{"abc", "*bc", false, true},
        MatchCase{"abc", "*b", false, false},
        MatchCase{"abc", "a*b*c", false, true},
        MatchCase{"ac", "a*b*c", false, false},
        // The part after the last star may not reuse what the part before it matched.
        MatchCase{"ab", "ab*b", false, false},
        MatchCase{"abb", "ab*b", false, true},
        // A middle segment is taken at its leftmost place and matching resumes after it.
        MatchCase{"xaxbxa", "*a*a", false, true},
        MatchCase{"xaxbx", "*a*a", false, false},
        MatchCase{"aXbXc", "*X?X*", false, true},
        MatchCase{"aXbYc", "*X?X*", false, false},
        // Empty text or mask: only an equal text or a mask of stars matches.
        MatchCase{"", "", false, true},
        // A mask equal to the text matches, wildcard characters in the text included.
        MatchCase{"a*b", "a*b", false, true},
        MatchCase{"a?c", "a?c", false, true},
        MatchCase{"**x*", "**x*", true, true},
        MatchCase{"?*?", "?*?", false, true},
        MatchCase{"ab*ab*", "ab*ab*", false, true},
        MatchCase{"straße", "straße", true, true},
        MatchCase{"abc", "", false, false},
        MatchCase{"", "a*", false, false},
        MatchCase{"", "?", false, false},
        // Case.
        MatchCase{"Abc", "aBC", false, false},
        MatchCase{"Abc", "aBC", true, true},
        MatchCase{"київ", "КИЇВ", true, true},
        MatchCase{"Ґанок", "ґ*К", true, true},
        MatchCase{"київ", "КИЇВ", false, false},
        MatchCase{"село", "с?ло", true, true}));

TEST(WildMatch, DividedCitiesAsSubstringTest)
{
    EXPECT_TRUE(WildMatch(TDM::DividedCities, "*0510100000*", true));
    EXPECT_FALSE(WildMatch(TDM::DividedCities, "*0510136300*", true));
    // The first and the last city of the list.
    EXPECT_TRUE(WildMatch(TDM::DividedCities, "*0110100000*", true));
    EXPECT_TRUE(WildMatch(TDM::DividedCities, "*7410100000*", true));
    EXPECT_EQ(TDM::DividedCities.size(), 240);
}

TEST(IfNull, NullGivesTheDefaultEmptyStringDoesNot)
{
    EXPECT_EQ(IfNull(QVariant(), QString("80")).toString(), "80");
    EXPECT_EQ(IfNull(QString(""), QString("80")).toString(), "");
    EXPECT_FALSE(IfNull(QString(""), QString("80")).isNull());
    EXPECT_EQ(IfNull(0, 5).toInt(), 0);
}

}  // namespace
