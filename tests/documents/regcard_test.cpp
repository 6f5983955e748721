#include "fixture.h"

#include "core/report/regcard.h"
#include "core/report/reportbuilder.h"
#include "core/report/reportmetrics.h"

class RegCardTest : public DocumentsTest {
protected:
    ReportDocument card() { return BuildRegCard(*dm); }
    static QString text(const ReportDocument &d, const char *name)
    {
        const ReportItem *it = d.pages[0].find(QString::fromLatin1(name));
        return it ? it->plainText() : QStringLiteral("<missing>");
    }
};

TEST_F(RegCardTest, ConclusionIsPrintedOnlyWithSpecialConditions)
{
    const char *conclusion[] = {"conclusionNumLabel", "ConclusionNum", "conclusionDateLabel", "ConclusionDate"};
    ReportDocument d = card();
    EXPECT_EQ(text(d, "Umovi"), QStringLiteral("Не потребую особливих (специфічних) умов"));
    for (const char *name : conclusion)
        EXPECT_EQ(d.pages[0].find(QString::fromLatin1(name)), nullptr) << name;

    setStudent("Umovi", 9);
    setStudent("ConclusionNum", QStringLiteral("123/45"));
    setStudent("ConclusionDate", QDate(2012, 11, 5));
    position();
    d = card();
    EXPECT_EQ(text(d, "Umovi"), QStringLiteral("Потребую  особливих (специфічних) умов"));
    EXPECT_EQ(text(d, "conclusionNumLabel"), QStringLiteral("Номер медичного висновку"));
    EXPECT_EQ(text(d, "ConclusionNum"), QStringLiteral("123/45"));
    EXPECT_EQ(text(d, "ConclusionDate"), QStringLiteral("05.11.2012"));
    // On the condition's line.
    for (const char *name : conclusion)
        EXPECT_NEAR(d.pages[0].find(QString::fromLatin1(name))->r.top(), d.pages[0].find("Umovi")->r.top(), 1e-9);
}

TEST_F(RegCardTest, SectionTwoTitleNamesThePenalInstitutionForCategory104)
{
    EXPECT_EQ(text(card(), "section2"),
              QStringLiteral("II. Відомості про навчальний заклад/здобуття повної загальної середньої освіти"));
    setStudent("RegType", 104);
    EXPECT_EQ(text(card(), "section2"), QStringLiteral("II. Відомості про установу виконання покарань"));
}

TEST_F(RegCardTest, PrintedValues)
{
    ReportDocument d = card();
    EXPECT_EQ(text(d, "cardNumber"), QStringLiteral("Реєстраційна картка № 0123456789"));
    EXPECT_EQ(text(d, "Phones"), QStringLiteral("0501234567"));
    EXPECT_EQ(text(d, "BirthDay"), QStringLiteral("01.01.1996"));
    EXPECT_EQ(text(d, "DocTypeName"), QStringLiteral("паспорт"));
    EXPECT_EQ(text(d, "BullLang"), QStringLiteral("<<перекладу не потребую>>"));
    EXPECT_EQ(text(d, "addressee"),
              QStringLiteral("Директорові Київського регіонального центру оцінювання якості освіти\n"
                             "Петренку Івану Степановичу"));
    EXPECT_EQ(text(d, "BarCode13.digits"), dm->ReportVars.text("BarCode13"));
    EXPECT_EQ(d.pages[0].find("BarCode18.digits"), nullptr);  // the telephone code has no digits field

    // Empty subject slots show the placeholder in both columns.
    const QStringList row3 = [&] {
        QStringList cells;
        for (const ReportItem &it : d.pages[0].items)
            if (it.name == QStringLiteral("subjRow3"))
                cells << it.plainText();
        return cells;
    }();
    EXPECT_EQ(row3, (QStringList{QStringLiteral("3"), QStringLiteral("*****"), QStringLiteral("*****")}));

    setStudent("Phones", QVariant());
    EXPECT_EQ(text(card(), "Phones"), QStringLiteral("<не вказано>"));
    setStudent("Phones", QString());
    EXPECT_EQ(text(card(), "Phones"), QStringLiteral("<не вказано>"));
}

TEST_F(RegCardTest, CellsForHandwritingAreEmpty)
{
    const ReportDocument d = card();
    int name = 0, series = 0, number = 0;
    for (const ReportItem &it : d.pages[0].items) {
        name += it.name == QStringLiteral("nameCell");
        series += it.name == QStringLiteral("seriesCell");
        number += it.name == QStringLiteral("numberCell");
        if (it.name.endsWith(QStringLiteral("Cell")))
            EXPECT_EQ(it.kind, ReportItem::Kind::Box);
    }
    EXPECT_EQ(name, 3 * 28);
    EXPECT_EQ(series, 10);
    EXPECT_EQ(number, 15);
}

TEST_F(RegCardTest, GrowingTextsMoveWhatLiesBelowAndNotTheFoot)
{
    const ReportDocument one = card();
    setStudent("FullAddress", QStringLiteral("03150, м.Київ, Голосіївський район міста, вулиця з дуже довгою назвою "
                                             "Велика Васильківська, будинок 100, корпус 2, квартира 5, під'їзд 3"));
    const ReportDocument two = card();
    const double lh = LineHeightMm(rs::tahoma(9.75, true));
    ASSERT_EQ(two.pages[0].find("FullAddress")->lines.size(), 2);
    EXPECT_NEAR(two.pages[0].find("FullAddress")->r.height(), 5 + lh, 1e-9);

    const char *moved[] = {"section2", "FullSchoolInfo", "section3", "subjHeader", "subjRow4", "BarCode12.turned",
                           "section4", "BullLang", "section5", "Umovi"};
    for (const char *name : moved)
        EXPECT_NEAR(two.pages[0].find(name)->r.top() - one.pages[0].find(name)->r.top(), lh, 1e-9) << name;
    const char *fixed[] = {"cardNumber", "addressLabel", "FullAddress", "Phones", "BarCode13", "BarCode13.digits",
                           "BarCode19", "BarCode18"};
    for (const char *name : fixed)
        EXPECT_NEAR(two.pages[0].find(name)->r.top(), one.pages[0].find(name)->r.top(), 1e-9) << name;
    EXPECT_NEAR(one.pages[0].find("BarCode13")->r.top(), kRegCardFootTop + 1.0, 1e-9);
}
