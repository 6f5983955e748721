// The rules that tie one value of the applicant record to another, over the real directories.

#include "core/recordrules.h"

#include "core/dm.h"
#include "support/testing.h"

#include <gtest/gtest.h>

namespace {

using V = QVariant;

const QString kLvivSchool = QStringLiteral("{639A79BF-1663-5DA4-847F-023B7F74F286}");      // 4610136900
const QString kKharkivColony = QStringLiteral("{0F3CF1E3-F426-505D-BC32-27CE9C2ABF72}");  // 6310100000
const QString kLvivDistrict = QStringLiteral("4610136900");
const QString kAddressStepName = QStringLiteral("«Адресна та інша інформація»");

struct Case {
    const char *name;
    QVariantMap record;
    QString region;
    int edition;
    // What is found: the rule, the step holding the value and its repair; none when rule < 0.
    int rule;
    int step;
    QVariantMap repair;
};

QVariantMap address(const QString &place)
{
    return {{"TerPlace", place}, {"PostIndex", "79021"}, {"StreetType", 1}, {"StreetName", "Кульпарківська"},
            {"HouseNum", "99"}, {"FlatNum", "4"}};
}

QVariantMap with(QVariantMap a, const QVariantMap &b)
{
    a.insert(b);
    return a;
}

QVariantMap emptiedAddress()
{
    QVariantMap m;
    for (const char *f : {"TerPlace", "PostIndex", "StreetType", "StreetName", "HouseNum", "FlatNum"})
        m.insert(QString::fromLatin1(f), V());
    return m;
}

class RecordRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm = &testing_support::loadedDM();
        dm->prepareStudent();
    }
    void fill(const QVariantMap &fields)
    {
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            dm->mdStudent->setValue(it.key(), it.value());
    }
    TDM *dm = nullptr;
};

TEST_F(RecordRules, EachRuleFindsTheValueThatBreaksItAndTheStepHoldingIt)
{
    const QDate birth(1980, 4, 17);
    const QVariantMap conclusion{{"Umovi", 9}, {"ConclusionNum", "12/3"}};
    const int none = -1;
    const int cert = int(RecordRule::BirthCertificate), date = int(RecordRule::ConclusionDate),
              school = int(RecordRule::SchoolInRegion), place = int(RecordRule::PlaceInRegion),
              doc = int(RecordRule::SchoolDocument);
    const Case cases[] = {
        {"conclusion after the birth", with(conclusion, {{"BirthDay", birth}, {"ConclusionDate", QDate(1990, 2, 1)}}),
         "46", 0, none, 0, {}},
        {"conclusion on the birth date", with(conclusion, {{"BirthDay", birth}, {"ConclusionDate", birth}}), "46", 0,
         none, 0, {}},
        {"conclusion a day before the birth",
         with(conclusion, {{"BirthDay", birth}, {"ConclusionDate", birth.addDays(-1)}}), "46", 0, date, 210,
         {{"ConclusionDate", V()}}},
        {"birth date moved after the conclusion",
         with(conclusion, {{"BirthDay", QDate(1995, 1, 1)}, {"ConclusionDate", QDate(1990, 2, 1)}}), "46", 0, date,
         210, {{"ConclusionDate", V()}}},
        {"no birth date puts no limit", with(conclusion, {{"ConclusionDate", QDate(1990, 2, 1)}}), "46", 0, none, 0,
         {}},
        {"certificate at the limit", {{"BirthDay", QDate(1996, 9, 1)}, {"DocType", 2}}, "46", 0, cert, 200,
         {{"DocType", V()}}},
        {"certificate a day after the limit", {{"BirthDay", QDate(1996, 9, 2)}, {"DocType", 2}}, "46", 0, none, 0, {}},
        {"school in the region", {{"SCID", kLvivSchool}}, "46", 0, none, 0, {}},
        {"school outside the region", {{"SCID", kLvivSchool}}, "80", 0, school, 200, {{"SCID", V()}}},
        {"no region chosen yet", with(address(kLvivDistrict), {{"SCID", kLvivSchool}}), "00", 0, none, 0, {}},
        {"place in the region", address(kLvivDistrict), "46", 0, none, 0, {}},
        {"place outside the region", address(kLvivDistrict), "80", 0, place, 210, {{"TerPlace", V()}}},
        {"institution outside the region takes its address along",
         with(address(QStringLiteral("6310100000")), {{"SCID", kKharkivColony}}), "85", 1, school, 200,
         with(emptiedAddress(), {{"SCID", V()}})},
        {"institution in its region", with(address(QStringLiteral("6310100000")), {{"SCID", kKharkivColony}}), "63",
         1, none, 0, {}},
        {"school document with a category that holds none", {{"RegType", 101}, {"Translate", 3}}, "46", 0, doc, 210,
         {{"Translate", 1}}},
        {"school document with a category that holds one", {{"RegType", 109}, {"Translate", 3}}, "46", 0, none, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dm->prepareStudent();
        fill(c.record);
        const QList<RecordFault> faults = RecordFaults(*dm, c.region, 200, c.edition);
        if (c.rule < 0) {
            EXPECT_TRUE(faults.isEmpty()) << faults.value(0).message.toStdString();
            continue;
        }
        ASSERT_EQ(faults.size(), 1);
        EXPECT_EQ(int(faults[0].rule), c.rule);
        EXPECT_EQ(faults[0].step, c.step);
        EXPECT_EQ(faults[0].repair, c.repair);

        PutRecordRight(*dm, faults);
        EXPECT_TRUE(RecordFaults(*dm, c.region, 200, c.edition).isEmpty()) << "the repair keeps the rule";
    }
}

TEST_F(RecordRules, MessagesNameTheValuesAndTheStepWhereTheyAreEnteredAgain)
{
    fill({{"BirthDay", QDate(1995, 1, 1)}, {"Umovi", 9}, {"ConclusionNum", "12/3"},
          {"ConclusionDate", QDate(1990, 2, 1)}});
    fill(address(kLvivDistrict));
    fill({{"SCID", kLvivSchool}});

    const QList<RecordFault> onStep200 = RecordFaults(*dm, QStringLiteral("80"), 200, 0);
    ASSERT_EQ(onStep200.size(), 3);
    EXPECT_EQ(onStep200[0].message,
              QStringLiteral("Дата видачі висновку закладу охорони здоров’я (01.02.1990) раніше за дату народження "
                             "(01.01.1995).\rУведіть дату видачі висновку ще раз на кроці ")
                  + kAddressStepName + QStringLiteral("."));
    EXPECT_EQ(onStep200[1].message,
              QStringLiteral("Обраний навчальний заклад розташований поза регіоном «м.Київ».\r"
                             "Виберіть навчальний заклад ще раз."));
    EXPECT_TRUE(onStep200[2].message.contains(QStringLiteral("Франківський район міста")));
    EXPECT_TRUE(onStep200[2].message.endsWith(QStringLiteral("на кроці ") + kAddressStepName + QStringLiteral(".")));
    EXPECT_TRUE(FaultAtStep(onStep200, 200));
    EXPECT_TRUE(FaultAtStep(onStep200, 210));
    EXPECT_FALSE(FaultAtStep(onStep200, 230));

    // On the step that holds the value, no step is named.
    for (const RecordFault &f : RecordFaults(*dm, QStringLiteral("80"), 210, 0))
        if (f.step == 210)
            EXPECT_FALSE(f.message.contains(QStringLiteral("на кроці"))) << f.message.toStdString();
}

}  // namespace
