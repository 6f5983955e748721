// The education line of the card, by category.
#include "pickers/picker_testing.h"
#include "pickers/school_fixture.h"

using namespace picker_testing;

namespace {

class FullSchool : public PickerTest {
protected:
    void SetUp() override
    {
        PickerTest::SetUp();
        addBakhchysaraiSchools();
    }
    static QVariant lineFor(const QVariant &regType, const QVariant &scid, const QVariant &before = {})
    {
        Table *s = DM->mdStudent;
        s->setValue("RegType", regType);
        s->setValue("SCID", scid);
        s->setValue("FullSchoolInfo", before);
        DM->GetFullSchool();
        return s->value("FullSchoolInfo");
    }
};

TEST_F(FullSchool, FollowsTheCategory)
{
    const QString school = "Ароматненська загальноосвітня школа І-ІІІ ступенів імені героїв-визволителів "
                           "Бахчисарайської районної ради Автономної Республіки Крим\r"
                           "Розташування закладу: с.Ароматне, Бахчисарайський район, Автономна Республіка Крим";
    const QString colony = "Бахчисарайська виправна колонія\rРозташування установи: м.Бахчисарай, "
                           "Бахчисарайський район, Автономна Республіка Крим";
    struct Case {
        QVariant regType, scid;
        QVariant expected;
    };
    const Case cases[] = {
        {101, AromatneSchool, school},
        {104, BakhchysaraiColony, colony},
        {101, QVariant(), QVariant()},
        {101, "{00000000-0000-0000-0000-000000000000}", QVariant()},
        {102, AromatneSchool, "Закінчую професійно-технічний навчальний заклад у 2013 році."},
        {103, QVariant(), "Закінчую вищий навчальний заклад I-II рівнів акредитації у 2013 році."},
        {109, AromatneSchool, "Повну загальну середню освіту здобув раніше"},
    };
    for (const Case &c : cases) {
        const QVariant line = lineFor(c.regType, c.scid, "стара");
        EXPECT_EQ(line.isNull(), c.expected.isNull()) << c.regType.toInt();
        EXPECT_EQ(line.toString(), c.expected.toString()) << c.regType.toInt();
    }
    // Any other category leaves the line as it was.
    EXPECT_EQ(lineFor(105, AromatneSchool, "стара"), QVariant("стара"));
    EXPECT_EQ(lineFor(QVariant(), AromatneSchool, "стара"), QVariant("стара"));
}

TEST_F(FullSchool, TheAccreditationLevelsAreWrittenInLatin)
{
    const QString line = lineFor(103, QVariant()).toString();
    const qsizetype at = line.indexOf("-II");
    ASSERT_GT(at, 0);
    EXPECT_EQ(line.mid(at - 1, 4), QString::fromLatin1("I-II"));
    EXPECT_FALSE(line.contains(QChar(0x0406)));  // Cyrillic І
}

TEST_F(FullSchool, NamesTheChosenSchoolWhateverTheListShows)
{
    DM->CurrTerMask = "80________";
    DM->mdSchools->refilter();
    ASSERT_FALSE(DM->mdSchools->isVisible(DM->mdSchools->rowsWithValue("EOID", AromatneSchool).first()));
    EXPECT_TRUE(lineFor(101, AromatneSchool).toString().startsWith("Ароматненська"));
}

}  // namespace
