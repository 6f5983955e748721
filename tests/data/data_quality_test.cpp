// What an applicant relies on when choosing from the directories: every place's name tells it
// apart from its siblings, school names are written the way they are searched, a school lies
// in the city it belongs to, and no school without leavers is offered.
#include "support/testing.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTextStream>

namespace {

using testing_support::loadedDM;

void reportFirst(const QStringList &faults, const char *rule)
{
    for (qsizetype i = 0; i < faults.size() && i < 20; ++i)
        ADD_FAILURE() << rule << ": " << faults[i].toStdString();
    if (faults.size() > 20)
        ADD_FAILURE() << rule << ": ... and " << faults.size() - 20 << " more";
}

TEST(DataQuality, NoTwoSiblingUnitsShareADisplayedName)
{
    const Table &k = *loadedDM().mdKOATUU;
    QHash<QString, QString> seen;  // parent + name -> TerID
    QStringList faults;
    for (int r = 0; r < k.rowCount(); ++r) {
        const QString id = k.raw(r, "TerID").toString();
        const QString key = k.raw(r, "ParentID").toString() + u'/' + k.raw(r, "TerName").toString();
        if (seen.contains(key))
            faults << id + " and " + seen.value(key) + ": " + key;
        seen.insert(key, id);
    }
    reportFirst(faults, "same name under one parent");
}

TEST(DataQuality, RepeatedVillageNamesCarryTheirCouncil)
{
    const Table &k = *loadedDM().mdKOATUU;
    const struct { const char *id, *name; } cases[] = {
        {"0523080602", "с.Мар'янівка (Бондурівська сільська рада)"},
        {"0523087003", "с.Мар'янівка (Семенська сільська рада)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(k.lookup("TerID", QString::fromLatin1(c.id), "TerName").toString(), QString::fromUtf8(c.name));
    EXPECT_TRUE(k.lookup("TerID", "0523080602", "TerAddress").toString().startsWith(
        QStringLiteral("с.Мар'янівка (Бондурівська сільська рада), Немирівський район, ")));
}

// Whole words of letters; a word that mixes scripts hides from a filter typed in one of them.
bool mixesScripts(const QString &name)
{
    static const QRegularExpression word(QStringLiteral("[\\p{L}]+"));
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    static const QRegularExpression cyrillic(QStringLiteral("\\p{Cyrillic}"));
    for (auto it = word.globalMatch(name); it.hasNext();) {
        const QString w = it.next().captured();
        if (w.contains(latin) && w.contains(cyrillic))
            return true;
    }
    return false;
}

TEST(DataQuality, SchoolNamesAreWrittenTheWayTheyAreSearched)
{
    const Table &s = *loadedDM().mdSchools;
    static const QRegularExpression curlyQuote(QStringLiteral("[«»“”„]"));
    static const QRegularExpression signBeforeDigit(QStringLiteral("№\\d"));
    const struct { const char *rule; bool (*broken)(const QString &); } rules[] = {
        {"unbalanced quotes", [](const QString &n) { return n.count(u'"') % 2 != 0 || n.contains(curlyQuote); }},
        {"Latin letter inside a Cyrillic word", mixesScripts},
        {"\"№\" directly followed by a digit", [](const QString &n) { return n.contains(signBeforeDigit); }},
    };
    for (const auto &rule : rules) {
        QStringList faults;
        for (int r = 0; r < s.rowCount(); ++r) {
            const QString name = s.raw(r, "EOName").toString();
            if (rule.broken(name))
                faults << s.raw(r, "EOID").toString() + " " + name;
        }
        reportFirst(faults, rule.rule);
    }
}

// First-stage schools teach up to the fourth form: nobody leaves them for the testing.
TEST(DataQuality, NoPrimaryOnlySchoolIsOffered)
{
    const Table &s = *loadedDM().mdSchools;
    static const QRegularExpression firstStage(
        QStringLiteral("(?<![ІI-])[ІI]\\s*(ступеня|ст\\.)|початкова школа"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression upperStage(QStringLiteral("гімназ|ліцей|колегі|[ІI][ІI]"),
                                               QRegularExpression::CaseInsensitiveOption);
    QStringList faults;
    for (int r = 0; r < s.rowCount(); ++r) {
        const QString name = s.raw(r, "EOName").toString();
        if (name.contains(firstStage) && !name.contains(upperStage))
            faults << s.raw(r, "EOID").toString() + " " + name;
    }
    reportFirst(faults, "primary-only school");
}

// The school file as written by tools/build_data.py, with its provenance columns: the
// compiled table leaves them out.
QList<QHash<QString, QString>> schoolSourceRows()
{
    QFile f(QStringLiteral(TERSA_SOURCE_DIR "/data/tables/schools.tsv"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    QStringList header;
    QList<QHash<QString, QString>> rows;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(u'#'))
            continue;
        const QStringList cells = line.split(u'\t');
        if (header.isEmpty()) {
            header = cells;
            continue;
        }
        QHash<QString, QString> row;
        for (qsizetype i = 0; i < header.size() && i < cells.size(); ++i)
            row.insert(header[i], cells[i]);
        rows << row;
    }
    return rows;
}

bool coveredBy(const QString &code, const QString &mask)
{
    if (code.size() != mask.size())
        return false;
    for (qsizetype i = 0; i < code.size(); ++i)
        if (mask[i] != u'_' && mask[i] != code[i])
            return false;
    return true;
}

TEST(DataQuality, SchoolsLieInTheCityTheirRegisterNames)
{
    TDM &dm = loadedDM();
    const Table &k = *dm.mdKOATUU;
    const auto rows = schoolSourceRows();
    ASSERT_GT(rows.size(), 10000);
    ASSERT_TRUE(rows.first().contains("_NamedCity"));
    QStringList faults;
    int named = 0;
    for (const auto &row : rows) {
        const QString city = row.value("_NamedCity");
        if (city.isEmpty())
            continue;
        ++named;
        const QString mask = k.lookup("TerID", city, "TerMask").toString();
        if (!coveredBy(row.value("TerPlace"), mask))
            faults << row.value("EOID") + " " + row.value("EOName") + ": on " + row.value("TerPlace")
                          + ", not in " + city;
    }
    EXPECT_GT(named, 3000);
    reportFirst(faults, "school outside its city");

    // The towns whose schools were once filed under the surrounding district.
    const struct { const char *city, *district; } towns[] = {
        {"5310300000", "5320400000"},  // Гадяч, Гадяцький район
        {"6110700000", "6123400000"},  // Кременець
        {"6110300000", "6125500000"},  // Чортків
        {"6110500000", "6120400000"},  // Бережани
        {"6510300000", "6522300000"},  // Гола Пристань
        {"7410500000", "7423600000"},  // Новгород-Сіверський
    };
    const Table &s = *dm.mdSchools;
    for (const auto &t : towns) {
        SCOPED_TRACE(t.city);
        EXPECT_FALSE(s.rowsWithValue("TerPlace", QString::fromLatin1(t.city)).isEmpty());
        EXPECT_TRUE(s.rowsWithValue("TerPlace", QString::fromLatin1(t.district)).isEmpty());
    }
}

}  // namespace
