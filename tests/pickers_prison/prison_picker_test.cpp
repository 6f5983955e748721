// The school picker and the education line in the penitentiary edition.
#include "core/edition.h"
#include "data/frmschool.h"
#include "pickers/picker_testing.h"
#include "pickers/school_fixture.h"

#include <QSet>

using namespace picker_testing;

namespace {

class PrisonPicker : public PickerTest {
protected:
    void SetUp() override
    {
        PickerTest::SetUp();
        addBakhchysaraiSchools();
    }
    static QSet<QString> listed(QWidget *form)
    {
        QSet<QString> ids;
        const QAbstractItemModel *m = child<DirectoryView>(form, "viewSchools")->model();
        for (int r = 0; r < m->rowCount(); ++r)
            ids << m->index(r, 1).data().toString();
        return ids;
    }
    static QSet<QString> rowsWhere(int isPrison, const QString &placePrefix)
    {
        QSet<QString> ids;
        const Table *t = DM->mdSchools;
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->valueAt(r, "IsPrison").toInt() == isPrison
                && t->valueAt(r, "TerPlace").toString().startsWith(placePrefix))
                ids << t->valueAt(r, "EOID").toString();
        return ids;
    }
};

TEST_F(PrisonPicker, ListsOnlyInstitutionsUnderTheirCaptions)
{
    ASSERT_EQ(PrisonEdition, 1);
    TfrmSchool form;
    form.Prepare(QVariant(), "01", true);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(child<ViewColumn>(&form, "tlKOATUUTerName")->caption(), "Оберіть місцезнаходження установи");
    EXPECT_EQ(child<ViewColumn>(&form, "viewSchoolsEOName")->caption(), "Оберіть установу");

    for (const char *unit : {"0110100000", "0120400000"}) {
        clickUnit(&form, unit);
        const QString prefix = QString(unit).left(5);
        EXPECT_FALSE(rowsWhere(1, prefix).isEmpty()) << unit;
        EXPECT_FALSE(rowsWhere(0, prefix).isEmpty()) << unit;
        EXPECT_EQ(listed(&form), rowsWhere(1, prefix)) << unit;
    }
}

TEST_F(PrisonPicker, ChoosingAnInstitutionGivesItsEducationLine)
{
    const QVariant chosen = runModal<TfrmSchool>(
        [] { return TfrmSchool::GetSchool(QVariant(), "01", true); },
        [](TfrmSchool *form) {
            clickUnit(form, "0120400000");
            press(form, "btnOk");
        });
    EXPECT_EQ(chosen, QVariant(BakhchysaraiColony));
    DM->mdStudent->setValue("RegType", 104);
    DM->mdStudent->setValue("SCID", chosen);
    DM->GetFullSchool();
    EXPECT_EQ(DM->mdStudent->value("FullSchoolInfo").toString(),
              "Бахчисарайська виправна колонія\rРозташування установи: м.Бахчисарай, "
              "Бахчисарайський район, Автономна Республіка Крим");
}

}  // namespace
