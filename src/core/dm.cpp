#include "core/dm.h"

#include "core/edition.h"

#include <QFile>
#include <QSet>

TDM *DM = nullptr;

const QString TDM::DividedCities = QStringLiteral(
    "0110100000" "0510100000" "1210100000" "1210400000" "1211000000" "1410100000"
    "1410600000" "1412300000" "1413500000" "1810100000" "2310100000" "3510100000"
    "4410100000" "4610100000" "4810100000" "5110100000" "5310100000" "5310400000"
    "5910100000" "6310100000" "6510100000" "7110100000" "7310100000" "7410100000");
const QString TDM::CampaignYear = QStringLiteral("2013");
const QDate TDM::BirthCertLimit = QDate(1996, 9, 1);

namespace {

FieldDef I(const char *n) { return {QString::fromLatin1(n), FieldType::Integer, 0}; }
FieldDef S(const char *n, int w) { return {QString::fromLatin1(n), FieldType::String, w}; }
FieldDef D(const char *n) { return {QString::fromLatin1(n), FieldType::Date, 0}; }
FieldDef G(const char *n) { return {QString::fromLatin1(n), FieldType::Guid, 38}; }
FieldDef B(const char *n) { return {QString::fromLatin1(n), FieldType::Blob, 0}; }

QList<FieldDef> langFields(int nameWidth)
{
    return {I("LangID"), S("LangName", nameWidth), S("LangOru", 20), S("LangShort", 20)};
}

QList<FieldDef> subjLangFields()
{
    QList<FieldDef> f;
    for (int k = 1; k <= 5; ++k) {
        const QByteArray n = QByteArray::number(k);
        f << I(("Subj" + n).constData()) << S(("Subj" + n + "Name").constData(), 50)
          << S(("Lang" + n + "Name").constData(), 50);
    }
    f << S("BarCode", 10);
    return f;
}

QList<FieldDef> otherFields()
{
    QList<FieldDef> f;
    for (int k = 1; k <= 7; ++k) {
        const QByteArray n = QByteArray::number(k);
        f << S(("n" + n).constData(), 1) << S(("name" + n).constData(), 150)
          << S(("count" + n).constData(), k == 3 ? 50 : 10)
          << S(("value" + n).constData(), k == 3 ? 20 : 10);
    }
    f << I("TotalCount") << S("TotalValue", 10);
    return f;
}

}  // namespace

TDM::TDM(QObject *parent) : QObject(parent)
{
    mdStudent = make("mdStudent",
                     {G("STID"), S("LastName", 50), S("FirstName", 50), S("MiddleName", 50),
                      D("BirthDay"), I("DocType"), S("DocSeria", 20), S("DocNumber", 20),
                      I("RegType"), G("SCID"), S("Phones", 26), S("PostIndex", 5),
                      S("TerPlace", 10), I("StreetType"), S("StreetName", 50), S("HouseNum", 20),
                      S("FlatNum", 10), I("Umovi"), S("ConclusionNum", 50), D("ConclusionDate"),
                      S("RegNum", 10), S("FullAddress", 255), S("GradYear", 4),
                      S("FullSchoolInfo", 400), S("PlaceHash", 10), I("Translate"),
                      I("BullLang")});
    mdSubjLang = make("mdSubjLang", subjLangFields());
    mdOther = make("mdOther", otherFields());
    mdProcess = make("mdProcess",
                     {I("PageTag"), S("ParentTag", 20), S("PageName", 50), S("PageDesc", 255),
                      I("ImageIdx"), B("RTF")},
                     "process");
    mdRegions = make("mdRegions", {S("RegID", 2), S("RegName", 50), I("RCID")}, "regions");
    mdRegCenters = make("mdRegCenters",
                        {I("RCID"), S("RCName", 255), S("RCNameR", 255), S("RCShort", 50),
                         S("RCShortR", 50), S("PostIndex", 5), S("PlaceAddress", 255),
                         S("TerAddress", 255), S("WebSite", 100), S("EMail", 50), S("Phone", 50),
                         S("RFIO", 150), S("RPhones", 50), S("Boss", 150), S("BossD", 150)},
                        "regcenters");
    mdDocTypes = make("mdDocTypes",
                      {I("DocTypeID"), S("DocTypeName", 50), S("DocTypeShort", 20),
                       S("DocTypeOther", 50), S("DocTypeTranslate", 150)},
                      "doctypes");
    mdStreetTypes = make("mdStreetTypes", {I("StTypeID"), S("StTypeName", 20), S("StTypeShort", 20)},
                         "streettypes");
    mdRegTypes = make("mdRegTypes",
                      {I("RegTypeID"), S("RegTypeName", 150), S("RegTypeShort", 150),
                       S("RegTypeDesc", 255), I("MajorSession"), S("SessionName", 150),
                       I("IsPrison"), I("SelectObject"), I("HaveDoc")},
                      "regtypes");
    mdUmovi = make("mdUmovi", {I("UMID"), S("Desc", 150)}, "umovi");
    mdSubjects = make("mdSubjects",
                      {I("SubjID"), S("SubjName", 50), S("SubjNameR", 50), I("LangID"),
                       I("Checked"), I("PayType"), I("CanSelectLang")},
                      "subjects");
    mdLangs = make("mdLangs", langFields(40), "langs");
    mdLangsLitW = make("mdLangsLitW", langFields(40), "langslitw");
    mdStudyLangs = make("mdStudyLangs", langFields(50), "studylangs");
    mdSubjLangTrans = make("mdSubjLangTrans", {S("SLID", 2), I("SubjID"), I("LangID")},
                           "subjlangtrans");
    mdEOTypes = make("mdEOTypes",
                     {I("EOTypeID"), S("EOTypeName", 100), I("EOClass"), S("EOTypeShort", 50)},
                     "eotypes");
    mdKOATUU = make("mdKOATUU",
                    {S("TerID", 10), S("ParentID", 10), S("TerName", 100), I("TerType"),
                     S("TerAddress", 255), S("RegID", 2), I("RCID"), S("TerMask", 10)},
                    "koatuu");
    mdSchools = make("mdSchools",
                     {G("EOID"), S("EONID", 5), S("EOName", 255), S("TerPlace", 10),
                      S("TerAddress", 255), I("StreetType"), S("StreetName", 150),
                      S("HouseNum", 15), S("PostIndex", 5), I("EOType"), I("IsPrison"),
                      S("FullInfo", 400)},
                     "schools");
    mdTERSAState = make("mdTERSAState", {I("PageTag"), S("RecName", 50), S("RecDesc", 255), B("RTF")},
                        "tersastate");

    // Keys.
    mdProcess->addIndex("PageTag");
    mdRegions->addIndex("RegID");
    mdRegCenters->addIndex("RCID");
    mdDocTypes->addIndex("DocTypeID");
    mdStreetTypes->addIndex("StTypeID");
    mdRegTypes->addIndex("RegTypeID");
    mdUmovi->addIndex("UMID");
    mdSubjects->addIndex("SubjID");
    mdLangs->addIndex("LangID");
    mdLangsLitW->addIndex("LangID");
    mdStudyLangs->addIndex("LangID");
    mdSubjLangTrans->addIndex("SLID");
    mdSubjLangTrans->addIndex("SubjID");
    mdEOTypes->addIndex("EOTypeID");
    mdKOATUU->addIndex("TerID");
    mdKOATUU->addIndex("RCID");
    mdSchools->addIndex("EOID");
    mdSchools->addIndex("TerPlace");

    mdSchools->setCalculated("FullInfo", [name = mdSchools->requireField("EOName"),
                                          prison = mdSchools->requireField("IsPrison"),
                                          addr = mdSchools->requireField("TerAddress")](
                                             const Table &t, int row) -> QVariant {
        const bool isPrison = t.raw(row, prison).toInt() != 0;
        return t.raw(row, name).toString() + QChar(13)
               + (isPrison ? QStringLiteral("Розташування установи: ")
                           : QStringLiteral("Розташування закладу: "))
               + t.raw(row, addr).toString();
    });

    m_regTypesPrisonCol = mdRegTypes->requireField("IsPrison");
    m_filterCols = {mdKOATUU->requireField("TerType"), mdKOATUU->requireField("RegID"),
                    mdSchools->requireField("IsPrison"), mdSchools->requireField("TerPlace")};
    mdRegTypes->setFilterRule(
        [this](const Table &t, int row) { return mdRegTypesFilterRecord(t, row); });
    mdKOATUU->setFilterRule(
        [this](const Table &t, int row) { return mdKOATUUFilterRecord(t, row); });
    mdSchools->setFilterRule(
        [this](const Table &t, int row) { return mdSchoolsFilterRecord(t, row); });
    CreateReports();
}

TDM::~TDM()
{
    if (DM == this)
        DM = nullptr;
}

Table *TDM::make(const QString &name, QList<FieldDef> fields, const QString &resource)
{
    auto *t = new Table(name, std::move(fields), this);
    if (!resource.isEmpty())
        m_resources.insert(t, QStringLiteral(":/data/tables/%1.u16").arg(resource));
    return t;
}

QList<Table *> TDM::tables() const
{
    return {mdStudent, mdProcess, mdRegions, mdRegCenters, mdDocTypes, mdStreetTypes,
            mdRegTypes, mdUmovi, mdSubjects, mdLangs, mdLangsLitW, mdStudyLangs,
            mdSubjLangTrans, mdEOTypes, mdKOATUU, mdSchools, mdSubjLang, mdOther, mdTERSAState};
}

Table *TDM::table(const QString &name) const
{
    for (Table *t : tables())
        if (t->tableName() == name)
            return t;
    return nullptr;
}

void TDM::openTable(Table *t)
{
    if (!m_loaded.contains(t) && m_resources.contains(t)) {
        const QString path = m_resources.value(t);
        const QStringView text = compiledTableText(path);
        if (text.isNull())
            throw TableError(QStringLiteral("%1: compiled rows %2 are missing")
                                 .arg(t->tableName(), path).toStdString());
        t->setValues(parseTableText(*t, text, true));
        m_loaded.insert(t);
        // The directories are part of the program: nothing a run does may change them. The
        // subjects double as the applicant's choice of subjects and languages.
        t->setReadOnly(true, t == mdSubjects ? QStringList{QStringLiteral("Checked"), QStringLiteral("LangID")}
                                             : QStringList{});
    }
    t->open();
}

void TDM::prepareStudent()
{
    mdStudent->close();
    mdStudent->clearRows();
    mdStudent->open();
    mdStudent->append();
    mdStudent->post();
    mdStudent->edit();
}

void TDM::openAll()
{
    openTable(mdSchools);
    openTable(mdKOATUU);
    prepareStudent();
    for (Table *t : smallTables())
        openTable(t);
}

QList<Table *> TDM::smallTables() const
{
    return {mdProcess, mdDocTypes, mdRegions, mdStreetTypes, mdSubjects, mdStudyLangs,
            mdLangs, mdLangsLitW, mdRegCenters, mdUmovi, mdSubjLangTrans, mdRegTypes};
}

bool TDM::mdRegTypesFilterRecord(const Table &t, int row) const
{
    return t.raw(row, m_regTypesPrisonCol).toInt() == PrisonEdition;
}
