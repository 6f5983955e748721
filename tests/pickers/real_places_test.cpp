// The pickers over the compiled directories, at places an applicant would look for: a town
// whose schools once sat under its district, a city divided into districts, and two villages
// of one name under one district. With TERSA_SHOT_DIR set, each view is saved for a look by eye.
#include "data/frmaddress.h"
#include "data/frmschool.h"
#include "pickers/picker_testing.h"

#include <QDir>
#include <QRegularExpression>

using namespace picker_testing;

namespace {

void shot(QWidget *w, const char *name)
{
    const QString dir = qEnvironmentVariable("TERSA_SHOT_DIR");
    if (!dir.isEmpty())
        w->grab().save(QDir(dir).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}

template <class Form>
std::unique_ptr<Form> shown(std::unique_ptr<Form> form)
{
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    return form;
}

QStringList listedNames(QWidget *form)
{
    const QAbstractItemModel *m = child<DirectoryView>(form, "viewSchools")->model();
    QStringList names;
    for (int r = 0; r < m->rowCount(); ++r)
        names << m->index(r, 0).data().toString();
    return names;
}

int schoolsOn(const QString &maskPrefix)
{
    int n = 0;
    const Table *t = DM->mdSchools;
    for (int r = 0; r < t->rowCount(); ++r)
        n += t->valueAt(r, "IsPrison").toInt() == 0 && t->valueAt(r, "TerPlace").toString().startsWith(maskPrefix);
    return n;
}

using RealPlaces = PickerTest;

TEST_F(RealPlaces, ATownListsItsOwnSchoolsAndItsDistrictOnlyTheVillages)
{
    auto form = std::make_unique<TfrmSchool>();
    form->Prepare(QVariant(), "53", false);
    form = shown(std::move(form));

    clickUnit(form.get(), "5310300000");  // м.Гадяч
    const QStringList town = listedNames(form.get());
    shot(form.get(), "school_picker_hadiach");
    EXPECT_EQ(town.size(), schoolsOn("5310300000"));
    EXPECT_GE(town.size(), 6);
    for (const QString &name : town)
        EXPECT_TRUE(name.startsWith(QStringLiteral("Гадяцьк"))) << name.toStdString();

    clickUnit(form.get(), "5320400000");  // Гадяцький район
    const QStringList district = listedNames(form.get());
    shot(form.get(), "school_picker_hadiach_district");
    EXPECT_GT(district.size(), 10);
    for (const QString &name : district)
        EXPECT_FALSE(name.startsWith(QStringLiteral("Гадяцьк"))) << name.toStdString();
}

TEST_F(RealPlaces, ADividedCityListsAllItsSchoolsAndEachDistrictItsOwn)
{
    auto form = std::make_unique<TfrmSchool>();
    form->Prepare(QVariant(), "05", false);
    form = shown(std::move(form));

    clickUnit(form.get(), "0510100000");  // м.Вінниця
    EXPECT_EQ(listedNames(form.get()).size(), schoolsOn("05101"));
    shot(form.get(), "school_picker_vinnytsia");
    int inDistricts = 0;
    for (const char *district : {"0510136300", "0510136600", "0510137000"}) {
        clickUnit(form.get(), QString::fromLatin1(district));
        const int n = int(listedNames(form.get()).size());
        EXPECT_EQ(n, schoolsOn(QString::fromLatin1(district).left(8))) << district;
        inDistricts += n;
    }
    shot(form.get(), "school_picker_vinnytsia_district");
    EXPECT_GT(inDistricts, 0);

    clickUnit(form.get(), "0523000000");  // Немирівський район
    const QStringList nemyriv = listedNames(form.get());
    shot(form.get(), "school_picker_nemyriv");
    EXPECT_EQ(nemyriv.size(), schoolsOn("05230"));
    static const QRegularExpression signBeforeDigit(QStringLiteral("№\\d"));
    for (const QString &name : nemyriv)
        EXPECT_FALSE(name.contains(signBeforeDigit)) << name.toStdString();
}

TEST_F(RealPlaces, TwoVillagesOfOneNameAreToldApartAndBothFound)
{
    auto form = std::make_unique<TfrmAddress>();
    form->Prepare(QVariant(), "05");
    form = shown(std::move(form));

    const QModelIndex first = nodeOf(form.get(), "0523080602");
    const QModelIndex second = nodeOf(form.get(), "0523087003");
    ASSERT_TRUE(first.isValid() && second.isValid());
    EXPECT_EQ(first.parent(), second.parent());
    EXPECT_NE(text(first), text(second));
    for (const QModelIndex &i : {first, second})
        EXPECT_TRUE(text(i).startsWith(QStringLiteral("с.Мар'янівка ("))) << text(i).toStdString();

    // The tree lists siblings by code, so the two lie far apart: each is looked at in turn.
    const struct { const char *id, *shotName; } villages[] = {
        {"0523080602", "address_picker_marianivka_1"}, {"0523087003", "address_picker_marianivka_2"}};
    for (const auto &v : villages) {
        clickUnit(form.get(), QString::fromLatin1(v.id));
        EXPECT_EQ(focusedID(form.get()), v.id);
        EXPECT_TRUE(child<QPushButton>(form.get(), "btnOk")->isEnabled()) << v.id;
        shot(form.get(), v.shotName);
    }
}

}  // namespace
