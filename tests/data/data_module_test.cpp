// The data module's operations over the compiled small tables.
#include "support/testing.h"

#include <gtest/gtest.h>

namespace {

using testing_support::loadedDM;

TEST(DataModule, ApplicantRecordAfterStartIsOneNullRowInEditState)
{
    TDM &dm = loadedDM();
    const Table &st = *dm.mdStudent;
    ASSERT_EQ(st.rowCount(), 1);
    EXPECT_EQ(st.state(), Table::State::Edit);
    for (int f = 0; f < st.fieldCount(); ++f)
        EXPECT_TRUE(st.value(f).isNull()) << st.fields()[f].name.toStdString();
}

TEST(DataModule, LookupOfAMissingKeyIsNullAndLeavesTheCurrentRow)
{
    TDM &dm = loadedDM();
    Table &d = *dm.mdDocTypes;
    ASSERT_TRUE(d.locate("DocTypeID", 2));
    EXPECT_TRUE(d.lookup("DocTypeID", 4, "DocTypeName").isNull());
    EXPECT_FALSE(d.locate("DocTypeID", 4));
    EXPECT_EQ(d.value("DocTypeID").toInt(), 2);
    EXPECT_EQ(d.lookup("DocTypeID", 1, "DocTypeName").toString(), QStringLiteral("паспорт"));
}

TEST(DataModule, SubjectLanguagePairs)
{
    TDM &dm = loadedDM();
    Table &p = *dm.mdSubjLangTrans;
    EXPECT_EQ(p.rowCount(), 65);
    ASSERT_TRUE(p.locate(QStringList{"SubjID", "LangID"}, QVariantList{17, 2}));
    EXPECT_EQ(p.value("SLID").toString(), "65");
    EXPECT_FALSE(p.locate(QStringList{"SubjID", "LangID"}, QVariantList{1, 3}));
    struct Case { int subj, lang; const char *slid; };
    for (const Case &c : {Case{1, 0, "01"}, Case{2, 0, "02"}, Case{2, 7, "09"}, Case{3, 1, "11"},
                          Case{8, 7, "57"}, Case{12, 0, "58"}, Case{16, 0, "62"}, Case{17, 0, "63"}}) {
        ASSERT_TRUE(p.locate(QStringList{"SubjID", "LangID"}, QVariantList{c.subj, c.lang})) << c.slid;
        EXPECT_EQ(p.value("SLID").toString(), c.slid);
    }
}

TEST(DataModule, FullInfoNamesTheKindOfInstitution)
{
    TDM &dm = loadedDM();
    const Table &s = *dm.mdSchools;
    bool seen[2] = {false, false};
    for (int r = 0; r < s.rowCount() && !(seen[0] && seen[1]); ++r) {
        const int prison = s.raw(r, "IsPrison").toInt();
        const QString info = s.valueAt(r, "FullInfo").toString();
        const QString expected = s.raw(r, "EOName").toString() + QChar(13)
                                 + (prison ? QStringLiteral("Розташування установи: ")
                                           : QStringLiteral("Розташування закладу: "))
                                 + s.raw(r, "TerAddress").toString();
        EXPECT_EQ(info, expected);
        EXPECT_FALSE(info.contains(QChar(10)));
        seen[prison] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

TEST(DataModule, StreetShortFormsKeepTheirTrailingSpace)
{
    TDM &dm = loadedDM();
    const Table &t = *dm.mdStreetTypes;
    EXPECT_EQ(t.lookup("StTypeID", 2, "StTypeShort").toString(), QStringLiteral("бульвар "));
    EXPECT_EQ(t.lookup("StTypeID", 10, "StTypeShort").toString(), QStringLiteral("дільниця"));
    EXPECT_EQ(t.lookup("StTypeID", 1, "StTypeShort").toString(), QStringLiteral("вул."));
    EXPECT_EQ(t.lookup("StTypeID", 0, "StTypeShort").toString(), QString());
    EXPECT_EQ(dm.mdUmovi->lookup("UMID", 9, "Desc").toString(),
              QStringLiteral("Потребую  особливих (специфічних) умов"));
}

TEST(DataModule, OrdinaryEditionOffersItsFourCategories)
{
    TDM &dm = loadedDM();
    Table &rt = *dm.mdRegTypes;
    rt.setFiltered(true);
    QList<int> ids;
    for (bool ok = rt.first(); ok; ok = rt.next())
        ids << rt.value("RegTypeID").toInt();
    EXPECT_EQ(ids, (QList<int>{101, 102, 103, 109}));
}

TEST(DataModule, DirectoriesAreReadOnlyOnceLoaded)
{
    TDM &dm = loadedDM();
    QList<Table *> directories = dm.smallTables();
    directories << dm.mdSchools << dm.mdKOATUU;
    for (Table *t : directories) {
        SCOPED_TRACE(t->tableName().toStdString());
        ASSERT_GT(t->rowCount(), 0);
        const QVariant before = t->raw(0, 0);
        EXPECT_THROW(t->setRawValue(0, 0, QStringLiteral("9")), TableError);
        EXPECT_EQ(t->raw(0, 0), before);
    }
    // The subjects also hold the applicant's choice.
    Table &subj = *dm.mdSubjects;
    subj.setRawValue(0, subj.requireField("Checked"), 1);
    subj.setRawValue(0, subj.requireField("Checked"), 0);
    // The record takes an institution's 150-character street into its 50-character field cut.
    Table &st = *dm.mdStudent;
    st.setValue("StreetName", QString(150, QChar(0x0436)));
    EXPECT_EQ(st.text("StreetName"), QString(50, QChar(0x0436)));
    st.setValue("StreetName", QVariant());
}

}  // namespace
