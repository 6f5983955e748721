#include "e2e/registration.h"

using namespace steptest;

namespace {

using e2e::Registration;

// Category 104: the institution gives the address; two subjects leave two rows of the table
// to the placeholder.
TEST_F(Registration, ApplicantInAnInstitutionFromStartToFinish)
{
    startRegistration();
    Step200Page &p = *frm->tsStep200;
    choose(p.Step200edRegion, QStringLiteral("05"));
    typeAndLeave(p.Step200edBirthDay, QStringLiteral("10.05.1990"));
    choose(p.Step200edDocType, 1);
    choose(p.Step200edBullLang, 1);
    pickSchool(QStringLiteral("0522400000"));
    forwardTo(210);
    answerNoTwice();
    forwardTo(220);
    forwardTo(230);
    tickSubjects({1, 2});
    forwardTo(300);

    printAndExport();
    checkDocuments();
    const QString cardText = PdfText(card());
    EXPECT_TRUE(cardText.contains(QStringLiteral("II. Відомості про установу виконання покарань")));
    EXPECT_TRUE(cardText.contains(QStringLiteral("Розташування установи: смт Літин, Літинський район, Вінницька область")));
    EXPECT_TRUE(cardText.contains(QStringLiteral("<не вказано>")));  // no telephone given
    EXPECT_TRUE(PdfText(sheet()).contains(QStringLiteral("Довідка з пенітенціарної установи")));
    finish();
}

}  // namespace
