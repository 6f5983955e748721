#include "e2e/registration.h"

using namespace steptest;

namespace {

using e2e::Registration;

// Category 101 in Kyiv with a school, special conditions, a translated identity document and
// four subjects.
TEST_F(Registration, OrdinaryApplicantFromStartToFinish)
{
    startRegistration();
    Step200Page &p = *frm->tsStep200;
    choose(p.Step200edRegion, QStringLiteral("80"));
    typeAndLeave(p.Step200edBirthDay, QStringLiteral("15.03.1995"));
    choose(p.Step200edDocType, 1);
    typeAndLeave(p.Step200edPhones, QStringLiteral("0441234567"));
    choose(p.Step200edBullLang, 3);
    choose(p.Step200edRegType, 101);
    pickSchool(QStringLiteral("8036100000"));
    ASSERT_FALSE(field("SCID").isNull());
    forwardTo(210);

    Step210Page &q = *frm->tsStep210;
    pickPlace(QStringLiteral("8036100000"));
    typeAndLeave(q.Step210edPostIndex, QStringLiteral("03150"));
    choose(q.Step210edStreetType, 5);
    typeInto(q.Step210edStreetName, QStringLiteral("Науки"));
    typeInto(q.Step210edHouseNum, QStringLiteral("25"));
    typeInto(q.Step210edFlatNum, QStringLiteral("17"));
    click(q.Step210rbtHaveConclusion);
    typeInto(q.Step210edOtherNum, QStringLiteral("17/45"));
    typeAndLeave(q.Step210edOtherDate, QStringLiteral("01.10.2012"));
    click(q.Step210rbtHaveTranslate);
    activate(q.Step210cbxDocs);
    QTest::mouseClick(q.Step210cbxDocs, Qt::LeftButton, {}, QPoint(6, q.Step210cbxDocs->height() / 2));
    ASSERT_EQ(field("Translate").toInt(), 1);
    forwardTo(220);
    forwardTo(230);
    tickSubjects({1, 2, 3, 12});
    forwardTo(300);
    EXPECT_FALSE(frm->btnForward->isEnabled());

    printAndExport();
    EXPECT_EQ(shownPreviews, (QStringList{QStringLiteral("Інструкція"), QStringLiteral("Картка"), QStringLiteral("Опис")}));
    EXPECT_EQ(asked.size(), 3);
    checkDocuments();

    // This applicant's own lines: the conclusion on the card, and the inventory rows.
    const QString cardText = PdfText(card());
    EXPECT_TRUE(cardText.contains(QStringLiteral("Номер медичного висновку 17/45 Дата видачі висновку 01.10.2012")))
        << cardText.toStdString();
    const QString sheetText = PdfText(sheet());
    for (const char *row : {"Висновок закладу охорони здоров'я",
                            "Переклад паспорта державною мовою, засвідчений в установленому законодавством порядку"})
        EXPECT_TRUE(sheetText.contains(QString::fromUtf8(row))) << row;
    finish();
}

}  // namespace
