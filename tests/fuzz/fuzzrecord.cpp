#include "fuzzrecord.h"

#include "fuzzsupport.h"

#include "core/dm.h"
#include "core/textinput.h"

#include <QHash>

#include <memory>

namespace fuzz {

TDM &recordModule()
{
    static const std::unique_ptr<TDM> dm = [] {
        auto dm = std::make_unique<TDM>();
        dm->openAll();
        return dm;
    }();
    return *dm;
}

int schoolRow(const TDM &dm, const QVariant &scid)
{
    // The oracle's own index of the directory, made once by reading every row.
    static const QHash<QString, int> rows = [&] {
        QHash<QString, int> h;
        const Table &schools = *dm.mdSchools;
        const int key = schools.requireField("EOID");
        for (int r = schools.rowCount() - 1; r >= 0; --r)  // the first row of a key wins
            h.insert(schools.raw(r, key).toString(), r);
        return h;
    }();
    return scid.isNull() ? -1 : rows.value(scid.toString(), -1);
}

namespace {

int anyRow(FuzzedDataProvider &in, const Table &t) { return in.ConsumeIntegralInRange(0, t.rowCount() - 1); }

// What a one-line editor of the step keeps of a typed or pasted text; the record cuts it to
// the field.
void typed(Table &st, const char *field, const QString &text)
{
    st.setValue(QString::fromLatin1(field), SanitizeSingleLine(text));
}

// The current row of a directory, as the print sequence positions it.
QVariant positioned(FuzzedDataProvider &in, Table &t, const char *key)
{
    const int row = anyRow(in, t);
    t.setCurrentRow(row);
    return t.raw(row, QString::fromLatin1(key));
}

}  // namespace

QString drawn(FuzzedDataProvider &in, int length, const char *alphabet)
{
    const std::string a(alphabet);
    QString s;
    for (int i = 0; i < length; ++i)
        s += QChar(char16_t(a[in.ConsumeIntegralInRange<size_t>(0, a.size() - 1)]));
    return s;
}

bool fillRecord(FuzzedDataProvider &in, TDM &dm, const QDate &birth, const QDateTime &now)
{
    Table &st = *dm.mdStudent;
    st.setValue("RegNum", drawn(in, 10));
    const QVariant regType = dm.mdRegTypes->raw(anyRow(in, *dm.mdRegTypes), "RegTypeID");
    st.setValue("RegType", regType);
    st.setValue("SCID", QVariant());
    if (regType.toInt() == 101 || regType.toInt() == 104) {
        const Table &schools = *dm.mdSchools;
        const int isPrison = regType.toInt() == 104;
        for (int tries = 0; tries < 20 && st.isNull("SCID"); ++tries) {
            const int row = anyRow(in, schools);
            if (schools.raw(row, "IsPrison").toInt() == isPrison)
                st.setValue("SCID", schools.raw(row, "EOID"));
        }
        if (st.isNull("SCID"))
            return false;
    }
    st.setValue("DocType", positioned(in, *dm.mdDocTypes, "DocTypeID"));
    st.setValue("BullLang", positioned(in, *dm.mdStudyLangs, "LangID"));
    positioned(in, *dm.mdRegCenters, "RCID");
    st.setValue("BirthDay", birth);

    const int phoneLength = in.ConsumeBool() ? 0 : in.ConsumeIntegralInRange(5, 26);
    st.setValue("Phones", drawn(in, phoneLength, "0123456789;"));

    const Table &units = *dm.mdKOATUU;
    st.setValue("TerPlace", units.raw(anyRow(in, units), "TerID"));
    st.setValue("PostIndex", drawn(in, 5));
    st.setValue("StreetType", dm.mdStreetTypes->raw(anyRow(in, *dm.mdStreetTypes), "StTypeID"));
    typed(st, "StreetName", text(in, 120));
    typed(st, "HouseNum", text(in, 40));
    typed(st, "FlatNum", text(in, 30));

    const QVariant umovi = positioned(in, *dm.mdUmovi, "UMID");
    st.setValue("Umovi", umovi);
    st.setValue("ConclusionNum", QVariant());
    st.setValue("ConclusionDate", QVariant());
    if (umovi.toInt() != 0) {
        typed(st, "ConclusionNum", text(in, 120));
        const qint64 span = birth.daysTo(now.date());
        st.setValue("ConclusionDate", birth.addDays(span > 0 ? in.ConsumeIntegralInRange<qint64>(0, span) : 0));
    }

    // Subjects ticked (the first four count), each with a language its pairs allow.
    Table &subjects = *dm.mdSubjects;
    const int checked = subjects.requireField("Checked"), lang = subjects.requireField("LangID");
    for (int r = 0; r < subjects.rowCount(); ++r) {
        const bool tick = in.ConsumeIntegralInRange(0, 3) == 0;
        subjects.setRawValue(r, checked, tick ? 1 : 0);
        const QList<int> pairs = dm.mdSubjLangTrans->rowsWithValue("SubjID", subjects.raw(r, "SubjID"));
        subjects.setRawValue(r, lang, pairs.isEmpty() ? QVariant(0)
                                                       : dm.mdSubjLangTrans->raw(
                                                             pairs[in.ConsumeIntegralInRange<qsizetype>(0, pairs.size() - 1)],
                                                             "LangID"));
    }
    return true;
}

namespace {

// Five digits of the day number since 30.12.1899: leading zeros below 10000, the first five of
// a longer one; empty before that day.
QString dayNumber(const QVariant &day)
{
    if (!day.toDate().isValid())
        return {};
    const qint64 days = daysFromCivil(civilOf(day.toDate())) - daysFromCivil({1899, 12, 30});
    if (days < 0)
        return {};
    return QString::number(days).rightJustified(5, u'0').left(5);
}

// The subjects' part of barcode 19: for each of the first four ticked subjects the number of
// its pair with the chosen language ("00" when the directory has no such pair), "00" for each
// subject not ticked.
QString subjectsPart(const TDM &dm)
{
    const Table &subjects = *dm.mdSubjects, &pairs = *dm.mdSubjLangTrans;
    const int checked = subjects.requireField("Checked"), subj = subjects.requireField("SubjID"),
              lang = subjects.requireField("LangID");
    const int pairSubj = pairs.requireField("SubjID"), pairLang = pairs.requireField("LangID"),
              slidField = pairs.requireField("SLID");
    QString part;
    int taken = 0;
    for (int r = 0; r < subjects.rowCount() && taken < 4; ++r) {
        if (subjects.raw(r, checked).toInt() == 0)
            continue;
        ++taken;
        QString slid = QStringLiteral("00");
        for (int p = 0; p < pairs.rowCount(); ++p)
            if (pairs.raw(p, pairSubj).toInt() == subjects.raw(r, subj).toInt()
                && pairs.raw(p, pairLang).toInt() == subjects.raw(r, lang).toInt()) {
                slid = pairs.raw(p, slidField).toString();
                break;
            }
        part += slid;
    }
    return part + QString(2 * (4 - taken), u'0');
}

}  // namespace

QMap<QString, QString> expectedBarcodes(const TDM &dm)
{
    const Table &st = *dm.mdStudent;
    const auto text = [&](const char *field) { return st.value(QString::fromLatin1(field)).toString(); };
    const auto right = [](const QString &s, int n) { return s.size() <= n ? s : s.mid(s.size() - n); };

    const QString regType = text("RegType");
    QString school = QStringLiteral("00000");
    if (regType == u"101" || regType == u"104") {
        const int row = schoolRow(dm, st.value("SCID"));
        school = row < 0 ? QString() : dm.mdSchools->raw(row, "EONID").toString().left(5);
    }
    const QString birth = dayNumber(st.value("BirthDay"));
    const QString docType = text("DocType"), category = right(regType, 1), umovi = text("Umovi"),
                  postIndex = text("PostIndex");
    if (school.size() != 5 || birth.size() != 5 || docType.size() != 1 || category.size() != 1
        || umovi.size() != 1 || postIndex.size() != 5)
        return {};

    const QMap<QString, QString> payloads{
        {QStringLiteral("BarCode12"), QStringLiteral("12") + text("RegNum")},
        {QStringLiteral("BarCode13"), QStringLiteral("13") + text("TerPlace")},
        {QStringLiteral("BarCode15"), QStringLiteral("15") + school + birth},
        {QStringLiteral("BarCode17"), QStringLiteral("17") + docType + category + umovi
                                          + right(QStringLiteral("00") + text("StreetType"), 2) + postIndex},
        {QStringLiteral("BarCode18"), QStringLiteral("18") + phonePayload(text("Phones"))},
        {QStringLiteral("BarCode19"), QStringLiteral("19") + subjectsPart(dm)
                                          + right(QStringLiteral("00") + text("BullLang"), 2)},
    };
    QMap<QString, QString> codes;
    for (auto it = payloads.cbegin(); it != payloads.cend(); ++it) {
        const QString code = ean13(it.value());
        if (code.isEmpty())
            return {};
        codes.insert(it.key(), code);
    }
    return codes;
}

}  // namespace fuzz
