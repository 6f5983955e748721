// Every compiled row against the rules the directories obey. A broken row fails with the
// table, the row's key and the rule named.
#include "core/aboutinfo.h"
#include "support/testing.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringEncoder>

namespace {

using testing_support::loadedDM;

// Collects rule violations and reports the first few of them, each with its table and key.
struct Violations {
    QStringList items;
    void add(const Table &t, const QString &key, const QString &rule)
    {
        items << QStringLiteral("%1 [%2]: %3").arg(t.tableName(), key, rule);
    }
    void report() const
    {
        for (qsizetype i = 0; i < items.size() && i < 25; ++i)
            ADD_FAILURE() << items[i].toStdString();
        if (items.size() > 25)
            ADD_FAILURE() << "... and " << items.size() - 25 << " more";
    }
};

QString keyOf(const Table &t, int row)
{
    return Table::keyText(t.raw(row, 0));
}

TEST(DataRules, EveryStoredValueFitsItsWidthInWindows1251)
{
    TDM &dm = loadedDM();
    dm.openTable(dm.mdEOTypes);
    Violations v;
    QStringEncoder enc("windows-1251");  // one converter: opening one per value is slow
    static const QRegularExpression guid(QStringLiteral("^\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$"));
    for (Table *t : dm.tables()) {
        for (int r = 0; r < t->rowCount(); ++r) {
            for (int f = 0; f < t->fieldCount(); ++f) {
                const FieldDef &fd = t->fields()[f];
                const QVariant &val = t->raw(r, f);
                if (val.isNull() || (fd.type != FieldType::String && fd.type != FieldType::Guid))
                    continue;
                const QString s = val.toString();
                enc.resetState();
                const QByteArray bytes = enc.encode(s);
                if (enc.hasError())
                    v.add(*t, keyOf(*t, r), fd.name + " is not Windows-1251 text: " + s);
                else if (bytes.size() > fd.width)
                    v.add(*t, keyOf(*t, r),
                          QStringLiteral("%1 is %2 bytes, wider than %3").arg(fd.name).arg(bytes.size()).arg(fd.width));
                if (fd.type == FieldType::Guid && !guid.match(s).hasMatch())
                    v.add(*t, keyOf(*t, r), fd.name + " is not a braced upper-case GUID: " + s);
            }
        }
    }
    v.report();
}

TEST(DataRules, KeysAreUnique)
{
    TDM &dm = loadedDM();
    dm.openTable(dm.mdEOTypes);
    const QList<QPair<Table *, QStringList>> keys = {
        {dm.mdProcess, {"PageTag"}},        {dm.mdRegions, {"RegID"}},
        {dm.mdRegCenters, {"RCID"}},        {dm.mdDocTypes, {"DocTypeID"}},
        {dm.mdStreetTypes, {"StTypeID"}},   {dm.mdRegTypes, {"RegTypeID"}},
        {dm.mdUmovi, {"UMID"}},             {dm.mdSubjects, {"SubjID"}},
        {dm.mdLangs, {"LangID"}},           {dm.mdLangsLitW, {"LangID"}},
        {dm.mdStudyLangs, {"LangID"}},      {dm.mdSubjLangTrans, {"SLID"}},
        {dm.mdSubjLangTrans, {"SubjID", "LangID"}}, {dm.mdEOTypes, {"EOTypeID"}},
        {dm.mdKOATUU, {"TerID"}},           {dm.mdSchools, {"EOID"}},
        {dm.mdSchools, {"EONID"}},
    };
    Violations v;
    for (const auto &[t, fields] : keys) {
        QSet<QString> seen;
        for (int r = 0; r < t->rowCount(); ++r) {
            QStringList parts;
            for (const QString &f : fields)
                parts << Table::keyText(t->raw(r, f));
            const QString k = parts.join('/');
            if (t->raw(r, fields[0]).isNull())
                v.add(*t, k, fields.join('+') + " is Null");
            else if (seen.contains(k))
                v.add(*t, k, fields.join('+') + " is not unique");
            seen.insert(k);
        }
    }
    v.report();
}

TEST(DataRules, TerritorialUnitsFollowTheClassifierRules)
{
    TDM &dm = loadedDM();
    const Table &k = *dm.mdKOATUU;
    ASSERT_GT(k.rowCount(), 30000);
    const int fId = k.fieldIndex("TerID"), fParent = k.fieldIndex("ParentID"),
              fName = k.fieldIndex("TerName"), fType = k.fieldIndex("TerType"),
              fAddr = k.fieldIndex("TerAddress"), fReg = k.fieldIndex("RegID"),
              fRc = k.fieldIndex("RCID"), fMask = k.fieldIndex("TerMask");
    auto row = [&](const QString &id) { return k.rowsWithValue("TerID", id).value(0, -1); };
    static const QRegularExpression tenDigits(QStringLiteral("^\\d{10}$"));
    Violations v;
    QString prev;
    for (int r = 0; r < k.rowCount(); ++r) {
        const QString id = k.raw(r, fId).toString();
        const QString parent = k.raw(r, fParent).toString();
        const QString name = k.raw(r, fName).toString();
        const int type = k.raw(r, fType).toInt();
        const QString regId = id.left(2);
        const QString regionId = regId + QStringLiteral("00000000");
        if (!tenDigits.match(id).hasMatch())
            v.add(k, id, "TerID is not ten digits");
        if (id <= prev)
            v.add(k, id, "rows are not in ascending TerID order");
        prev = id;
        if (k.raw(r, fReg).toString() != regId)
            v.add(k, id, "RegID is not the first two digits of TerID");
        if (k.raw(r, fRc).toInt() != dm.mdRegions->lookup("RegID", regId, "RCID").toInt()
            || k.raw(r, fRc).isNull())
            v.add(k, id, "RCID differs from the region's centre");

        // ParentID names a row; regions name themselves; units under a region end in 00000.
        const int pr = row(parent);
        if (pr < 0)
            v.add(k, id, "ParentID " + parent + " names no row");
        const bool isRegion = type == 0;
        const bool underRegion = !isRegion && parent == regionId;
        if (isRegion && parent != id)
            v.add(k, id, "a region's ParentID is not itself");
        if (underRegion && !id.endsWith(QStringLiteral("00000")))
            v.add(k, id, "a unit under its region does not end in five zeros");
        if (!isRegion && !underRegion && parent != id.left(5) + QStringLiteral("00000"))
            v.add(k, id, "ParentID is not the containing city or district");

        // TerAddress: the chain of names up to the region (a city district may stand between).
        const QString addr = k.raw(r, fAddr).toString();
        if (isRegion) {
            if (addr != name)
                v.add(k, id, "a region's TerAddress is not its name");
        } else if (pr >= 0) {
            const QString viaParent = name + ", " + k.raw(pr, fAddr).toString();
            // A settlement listed under a city district's heading names that district.
            bool viaDistrict = false;
            if (addr != viaParent)
                for (int cd : k.rowsWithValue("ParentID", parent))
                    if (k.raw(cd, fType).toInt() == 3 && addr == name + ", " + k.raw(cd, fAddr).toString())
                        viaDistrict = true;
            if (addr != viaParent && !viaDistrict)
                v.add(k, id, "TerAddress is not the chain of names: " + addr);
        }

        // TerMask by kind.
        QString mask = id;
        if (isRegion && (regId == "80" || regId == "85"))
            mask = regId + QString(8, u'_');
        else if (underRegion)
            mask = id.left(5) + QString(5, u'_');
        else if (type == 3)
            mask = id.left(8) + QStringLiteral("__");
        if (k.raw(r, fMask).toString() != mask)
            v.add(k, id, "TerMask " + k.raw(r, fMask).toString() + " should be " + mask);

        // The name form of the kind.
        bool form = false;
        switch (type) {
        case 0: form = name.endsWith(QStringLiteral("область")) || name == QStringLiteral("Автономна Республіка Крим")
                       || name == QStringLiteral("м.Київ") || name == QStringLiteral("м.Севастополь"); break;
        case 1: form = name.startsWith(QStringLiteral("м.")); break;
        case 2: form = name.endsWith(QStringLiteral("район")); break;
        case 3: form = name.endsWith(QStringLiteral("район міста")); break;
        case 4: form = name.startsWith(QStringLiteral("смт ")); break;
        case 5: form = name.startsWith(QStringLiteral("с.")); break;
        case 6: form = name.startsWith(QStringLiteral("с-ще ")); break;
        }
        if (!form)
            v.add(k, id, QStringLiteral("name \"%1\" does not fit kind %2").arg(name).arg(type));
    }
    v.report();
}

TEST(DataRules, KyivAndTheDividedCitiesHaveCityDistricts)
{
    TDM &dm = loadedDM();
    const Table &k = *dm.mdKOATUU;
    int kyiv = 0;
    QSet<QString> parentsOfDistricts;
    for (int r = 0; r < k.rowCount(); ++r) {
        if (k.raw(r, "TerType").toInt() != 3)
            continue;
        parentsOfDistricts.insert(k.raw(r, "ParentID").toString());
        if (k.raw(r, "RegID").toString() == "80")
            ++kyiv;
    }
    EXPECT_EQ(kyiv, 10);
    for (int i = 0; i < TDM::DividedCities.size(); i += 10) {
        const QString city = TDM::DividedCities.mid(i, 10);
        EXPECT_TRUE(parentsOfDistricts.contains(city)) << city.toStdString() << " has no city districts";
        EXPECT_EQ(k.lookup("TerID", city, "TerType").toInt(), 1) << city.toStdString();
    }
}

TEST(DataRules, SchoolsStandOnSettlements)
{
    TDM &dm = loadedDM();
    dm.openTable(dm.mdEOTypes);
    const Table &s = *dm.mdSchools;
    const Table &k = *dm.mdKOATUU;
    ASSERT_GT(s.rowCount(), 10000);
    static const QRegularExpression fiveDigits(QStringLiteral("^\\d{5}$"));
    Violations v;
    QString prevKey;
    for (int r = 0; r < s.rowCount(); ++r) {
        const QString id = s.raw(r, "EOID").toString();
        const QString place = s.raw(r, "TerPlace").toString();
        const int unit = k.rowsWithValue("TerID", place).value(0, -1);
        const int type = unit < 0 ? -1 : k.raw(unit, "TerType").toInt();
        if (type < 1 || type > 6)
            v.add(s, id, "TerPlace " + place + " is not a unit of kinds 1 to 6");
        else if (s.raw(r, "TerAddress").toString() != k.raw(unit, "TerAddress").toString())
            v.add(s, id, "TerAddress is not the unit's");
        // Within a place the names follow Ukrainian alphabetical order (tools/ sorts them).
        if (place < prevKey)
            v.add(s, id, "rows are not ordered by TerPlace");
        prevKey = place;
        if (!fiveDigits.match(s.raw(r, "PostIndex").toString()).hasMatch())
            v.add(s, id, "PostIndex is not five digits");
        if (!fiveDigits.match(s.raw(r, "EONID").toString()).hasMatch())
            v.add(s, id, "EONID is not five digits");
        const QVariant st = s.raw(r, "StreetType");
        if (!st.isNull() && dm.mdStreetTypes->findRow("StTypeID", st) < 0)
            v.add(s, id, "StreetType names no street type");
        const int eoType = s.raw(r, "EOType").toInt();
        if (dm.mdEOTypes->findRow("EOTypeID", eoType) < 0)
            v.add(s, id, "EOType names no school type");
        if ((s.raw(r, "IsPrison").toInt() == 1) != (eoType == 35))
            v.add(s, id, "IsPrison 1 goes with EOType 35 and only with it");
    }
    v.report();
}

// Also the check to run over an operator's own regcenters.tsv (README.md): every region leads
// to a centre, every centre is complete, and the build says whether it carries stand-ins.
TEST(DataRules, EveryRegionHasACompleteRegionalCentre)
{
    TDM &dm = loadedDM();
    const Table &c = *dm.mdRegCenters;
    const Table &regions = *dm.mdRegions;
    Violations v;
    for (int r = 0; r < regions.rowCount(); ++r)
        if (c.findRow("RCID", regions.raw(r, "RCID")) < 0)
            v.add(regions, keyOf(regions, r), "RCID names no regional centre");
    static const QRegularExpression fiveDigits(QStringLiteral("^\\d{5}$"));
    static const QRegularExpression mail(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    static const QRegularExpression web(QStringLiteral("^https?://[^\\s/]+\\.[^\\s]+$"));
    int standIns = 0;
    for (int r = 0; r < c.rowCount(); ++r) {
        for (int f = 0; f < c.fieldCount(); ++f)
            if (c.raw(r, f).toString().trimmed().isEmpty())
                v.add(c, keyOf(c, r), c.fields()[f].name + " is empty");
        if (!fiveDigits.match(c.raw(r, "PostIndex").toString()).hasMatch())
            v.add(c, keyOf(c, r), "PostIndex is not five digits");
        if (!mail.match(c.raw(r, "EMail").toString()).hasMatch())
            v.add(c, keyOf(c, r), "EMail is not a mail address");
        if (!web.match(c.raw(r, "WebSite").toString()).hasMatch())
            v.add(c, keyOf(c, r), "WebSite is not a web address");
        standIns += c.raw(r, "WebSite").toString().contains(QStringLiteral(".example"));
    }
    v.report();
    EXPECT_EQ(ProgramVersion().sampleRegCenters, standIns > 0)
        << "the build's note on stand-in centres does not match the compiled centres";
}

// The build checks an operator's regcenters.tsv against the fields of tools/check_regcenters.py
// before compiling it in: they must be the fields the program reads, each as wide.
TEST(DataRules, RegionalCentresCheckKnowsTheProgramsFields)
{
    TDM &dm = loadedDM();
    QProcess check;
    check.start(QStringLiteral("python3"),
                {QStringLiteral("-B"), QStringLiteral(TERSA_SOURCE_DIR "/tools/check_regcenters.py"),
                 QStringLiteral("--fields")});
    ASSERT_TRUE(check.waitForFinished(60000)) << check.errorString().toStdString();
    ASSERT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
    QStringList program;
    for (const FieldDef &f : dm.mdRegCenters->fields())
        program << QStringLiteral("%1 %2").arg(f.name).arg(f.type == FieldType::String ? f.width : 0);
    EXPECT_EQ(QString::fromUtf8(check.readAllStandardOutput()).trimmed().toStdString(),
              program.join(u'\n').toStdString());
}

TEST(DataRules, ExampleRowsArePresent)
{
    TDM &dm = loadedDM();
    struct Unit { const char *id, *parent; int type; const char *mask; const char *name; };
    const Unit units[] = {
        {"0100000000", "0100000000", 0, "0100000000", "Автономна Республіка Крим"},
        {"0110100000", "0100000000", 1, "01101_____", "м.Сімферополь"},
        {"0110136300", "0110100000", 3, "01101363__", "Залізничний район міста"},
        {"0110165300", "0110100000", 4, "0110165300", nullptr},  // the classifier spells it its own way
        {"0120400000", "0100000000", 2, "01204_____", "Бахчисарайський район"},
        {"0120410100", "0120400000", 1, "0120410100", "м.Бахчисарай"},
        {"0120480401", "0120400000", 5, "0120480401", "с.Ароматне"},
        {"8000000000", "8000000000", 0, "80________", "м.Київ"},
        {"8036100000", "8000000000", 3, "80361_____", "Голосіївський район міста"},
    };
    const Table &k = *dm.mdKOATUU;
    for (const Unit &u : units) {
        SCOPED_TRACE(u.id);
        const int r = k.rowsWithValue("TerID", QString::fromLatin1(u.id)).value(0, -1);
        ASSERT_GE(r, 0);
        EXPECT_EQ(k.raw(r, "ParentID").toString(), u.parent);
        EXPECT_EQ(k.raw(r, "TerType").toInt(), u.type);
        EXPECT_EQ(k.raw(r, "TerMask").toString(), u.mask);
        EXPECT_EQ(k.raw(r, "RCID").toInt(), QString::fromLatin1(u.id).startsWith("80") ? 1 : 9);
        if (u.name)
            EXPECT_EQ(k.raw(r, "TerName").toString(), QString::fromUtf8(u.name));
        else
            EXPECT_TRUE(k.raw(r, "TerName").toString().startsWith(QStringLiteral("смт Аерофлотськ")));
    }
    EXPECT_EQ(k.lookup("TerID", "0120480401", "TerAddress").toString(),
              QStringLiteral("с.Ароматне, Бахчисарайський район, Автономна Республіка Крим"));

    struct School { const char *eoid, *eonid, *place, *street, *house, *post; int stType, eoType, prison; };
    const School schools[] = {
        {"{E1600EB8-CDF1-4E23-892E-F495717413A0}", "00002", "0110136300", "Євпаторійське шосе", "39", "95006", 1, 1, 0},
        {"{FFC81D0B-399F-4375-8F9A-3C4D33776835}", "00597", "0110136300", "Єлеваторний", "4", "95000", 4, 35, 1},
    };
    const Table &s = *dm.mdSchools;
    for (const School &e : schools) {
        SCOPED_TRACE(e.eoid);
        const int r = s.rowsWithValue("EOID", QString::fromLatin1(e.eoid)).value(0, -1);
        ASSERT_GE(r, 0);
        EXPECT_EQ(s.raw(r, "EONID").toString(), e.eonid);
        EXPECT_EQ(s.raw(r, "TerPlace").toString(), e.place);
        EXPECT_EQ(s.raw(r, "StreetName").toString(), QString::fromUtf8(e.street));
        EXPECT_EQ(s.raw(r, "HouseNum").toString(), e.house);
        EXPECT_EQ(s.raw(r, "PostIndex").toString(), e.post);
        EXPECT_EQ(s.raw(r, "StreetType").toInt(), e.stType);
        EXPECT_EQ(s.raw(r, "EOType").toInt(), e.eoType);
        EXPECT_EQ(s.raw(r, "IsPrison").toInt(), e.prison);
        EXPECT_EQ(s.raw(r, "TerAddress").toString(),
                  QStringLiteral("Залізничний район міста, м.Сімферополь, Автономна Республіка Крим"));
    }
}

}  // namespace
