// The applicant record's values, without the card: a record drawn over the whole range the
// rules accept (any birth and conclusion day of 1800-2100, any moment of 1990-2100 to register
// in, any region, either edition), against the rules restated from the calendar and the
// directories. The six barcodes carry what the regional centre reads from the record; a typed
// text keeps its longest whole-character beginning that fits the field; the birth and
// conclusion dates are refused exactly outside their ranges; the rules that tie two values
// find exactly the pairs that contradict each other, and the record they put right breaks none.
#include "fuzzrecord.h"
#include "fuzzsupport.h"

#include "core/dm.h"
#include "core/ean13.h"
#include "core/recordrules.h"
#include "core/steprules.h"
#include "core/textinput.h"

#include <set>
#include <utility>

namespace {

using fuzz::CivilDay;
using fuzz::daysFromCivil;

const qint64 kFirstBirth = daysFromCivil({1900, 1, 1});
const qint64 kCertificateLimit = daysFromCivil({1996, 9, 1});  // born later: a birth certificate will do

qint64 dayOf(const QVariant &date) { return daysFromCivil(fuzz::civilOf(date.toDate())); }

// Any day of about 1800-2100; an input that has run out gives 01.01.1950.
QDate anyDay(FuzzedDataProvider &in)
{
    const qint64 v = in.ConsumeIntegralInRange(0, 110000);
    return fuzz::dateOf(fuzz::civilFromDays(daysFromCivil({1950, 1, 1}) + (v <= 55000 ? v : 55000 - v)));
}

QString describe(const Table &st, const QDateTime &now)
{
    QStringList parts{QStringLiteral("now ") + now.toString(Qt::ISODate)};
    for (const char *f : {"RegNum", "RegType", "SCID", "DocType", "BullLang", "BirthDay", "Phones", "TerPlace",
                          "PostIndex", "StreetType", "Umovi", "ConclusionDate", "Translate"})
        parts << QString::fromLatin1(f) + u'=' + fuzz::visible(st.value(QString::fromLatin1(f)).toString());
    return parts.join(u' ');
}

// Birth and conclusion dates typed as dd.MM.yyyy: refused exactly outside [01.01.1900, today]
// and [birth, today], with the message for a value out of range.
void dates(const Table &st, const QDateTime &now, const QString &detail)
{
    const qint64 today = daysFromCivil(fuzz::civilOf(now.date()));
    const QVariant birth = st.value("BirthDay");
    if (birth.isNull())
        return;
    const qint64 b = dayOf(birth);
    const QString birthRefusal = BirthDateRefusal(fuzz::typedDay(fuzz::civilFromDays(b)), now);
    const bool birthInRange = b >= kFirstBirth && b <= today;
    FUZZ_CHECK(birthRefusal == (birthInRange ? QString() : StepMsg::BadDate), detail + u' ' + birthRefusal);

    const QVariant conclusion = st.value("ConclusionDate");
    if (conclusion.isNull())
        return;
    const qint64 c = dayOf(conclusion);
    const QString refusal = ConclusionDateRefusal(fuzz::typedDay(fuzz::civilFromDays(c)), birth, now);
    FUZZ_CHECK(refusal == (c >= b && c <= today ? QString() : StepMsg::BadDate), detail + u' ' + refusal);
}

// Texts typed into the one-line fields: the record keeps the longest beginning that fits the
// field's width and ends between whole characters.
void typedTexts(FuzzedDataProvider &in, Table &st)
{
    static const std::pair<const char *, int> fields[] = {
        {"StreetName", 50}, {"HouseNum", 20}, {"FlatNum", 10}, {"ConclusionNum", 50}};
    for (const auto &[field, width] : fields) {
        // As the editors give it, or as any text (a surrogate pair, a letter and its marks);
        // mostly just about as long as the field, where a cut one unit off shows.
        QString given = in.ConsumeBool() ? SanitizeSingleLine(fuzz::text(in, 160)) : fuzz::text(in, 160);
        static constexpr int aroundWidth[] = {1, 0, -1, 2};
        if (const int pick = in.ConsumeIntegralInRange(0, 4); pick < 4) {
            const qsizetype n = width + aroundWidth[pick];
            given = (given + QString(n, u'x')).left(n);
        }
        st.setValue(QString::fromLatin1(field), given);
        const QString kept = st.text(QString::fromLatin1(field));
        FUZZ_CHECK(kept == fuzz::wholeBeginning(given, width),
                   QStringLiteral("%1 (%2) given %3 keeps %4")
                       .arg(QString::fromLatin1(field))
                       .arg(width)
                       .arg(fuzz::visible(given), fuzz::visible(kept)));
    }
}

// The rules that tie two values, as (rule, step that holds the wrong value).
using Faults = std::set<std::pair<int, int>>;

Faults expectedFaults(const TDM &dm, const QString &regionID, bool prison)
{
    const Table &st = *dm.mdStudent;
    Faults want;
    const QVariant birth = st.value("BirthDay");
    if (st.value("DocType").toInt() == 2 && !st.isNull("DocType")
        && (birth.isNull() || dayOf(birth) <= kCertificateLimit))
        want.insert({int(RecordRule::BirthCertificate), 200});
    if (!birth.isNull() && !st.isNull("ConclusionDate") && dayOf(st.value("ConclusionDate")) < dayOf(birth))
        want.insert({int(RecordRule::ConclusionDate), 210});
    const bool regionChosen = regionID.size() == 2 && regionID != u"00" && regionID != u"99";
    if (regionChosen) {
        const int school = fuzz::schoolRow(dm, st.value("SCID"));
        const QString schoolPlace = school < 0 ? QString() : dm.mdSchools->raw(school, "TerPlace").toString();
        const bool schoolOutside = !st.isNull("SCID") && schoolPlace.left(2) != regionID;
        if (schoolOutside)
            want.insert({int(RecordRule::SchoolInRegion), 200});
        const QString place = st.text("TerPlace");
        if (!place.isEmpty() && place.left(2) != regionID && !(prison && schoolOutside))
            want.insert({int(RecordRule::PlaceInRegion), prison ? 200 : 210});
    }
    int haveDoc = 0;
    for (int r = 0; r < dm.mdRegTypes->rowCount(); ++r)
        if (dm.mdRegTypes->raw(r, "RegTypeID") == st.value("RegType"))
            haveDoc = dm.mdRegTypes->raw(r, "HaveDoc").toInt();
    if ((st.value("Translate").toInt() & 2) != 0 && haveDoc == 0)
        want.insert({int(RecordRule::SchoolDocument), 210});
    return want;
}

Faults found(const QList<RecordFault> &faults)
{
    Faults got;
    for (const RecordFault &f : faults)
        got.insert({int(f.rule), f.step});
    return got;
}

void barcodes(TDM &dm, bool stepsAccept, const QString &detail)
{
    const QMap<QString, QString> want = fuzz::expectedBarcodes(dm);
    dm.GetSelectedSubjs();
    QString refused;
    try {
        dm.GenerateBarCodes();
    } catch (const EBarCodeError &e) {
        refused = e.message();
        FUZZ_CHECK(!refused.isEmpty(), detail);
    }
    FUZZ_CHECK(refused.isEmpty() == !want.isEmpty(), detail + QStringLiteral(" refused: ") + refused);
    if (stepsAccept)
        FUZZ_CHECK(refused.isEmpty(), detail + QStringLiteral(" refused: ") + refused);
    for (auto it = want.cbegin(); it != want.cend(); ++it) {
        const QString got = dm.ReportVars.text(it.key());
        FUZZ_CHECK(got == it.value(), QStringLiteral("%1 is %2, not %3; %4").arg(it.key(), got, it.value(), detail));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    TDM &dm = fuzz::recordModule();
    Table &st = *dm.mdStudent;
    // The choices of this target come first, from the input's end: the records of a short
    // input, once its bytes run out, are then whole ones (a rare case drawn by a value the
    // running out never gives), not all alike with a birth day missing.
    const QDate today = fuzz::dateOf(fuzz::civilFromDays(daysFromCivil({1990, 1, 1}) + in.ConsumeIntegralInRange(0, 40000)));
    const QDateTime now(today, QTime::fromMSecsSinceStartOfDay(in.ConsumeIntegralInRange(0, 86399999)));
    const QDate birthDay = in.ConsumeIntegralInRange(0, 15) == 15 ? QDate() : anyDay(in);  // not typed yet
    const QDate conclusion = in.ConsumeBool() ? anyDay(in) : QDate();
    const int translate = in.ConsumeIntegralInRange(0, 3);
    const Table &regions = *dm.mdRegions;
    const QString regionID = in.ConsumeBool() ? QStringLiteral("00")
                                              : regions.raw(in.ConsumeIntegralInRange(0, regions.rowCount() - 1), "RegID").toString();
    const bool prison = in.ConsumeBool();
    // A language the subject's pairs do not hold (none, or one left from an earlier choice).
    Table &subjects = *dm.mdSubjects;
    const bool oddLanguage = in.ConsumeIntegralInRange(0, 7) == 7;
    const int oddRow = in.ConsumeIntegralInRange(0, subjects.rowCount() - 1);
    const QVariant oddLangID = in.ConsumeBool() ? QVariant() : QVariant(in.ConsumeIntegralInRange(0, 9));

    if (!fuzz::fillRecord(in, dm, birthDay.isValid() ? birthDay : QDate(1990, 1, 1), now))
        return 0;
    if (!birthDay.isValid())
        st.setValue("BirthDay", QVariant());
    if (!st.isNull("ConclusionDate") && conclusion.isValid())
        st.setValue("ConclusionDate", conclusion);
    st.setValue("Translate", translate);
    if (oddLanguage)
        subjects.setRawValue(oddRow, subjects.requireField("LangID"), oddLangID);
    typedTexts(in, st);

    const QString detail = describe(st, now);
    dates(st, now, detail);
    // Step 200 lets the record on with a birth day in range and no certificate refused.
    const QVariant birth = st.value("BirthDay");
    const bool stepsAccept = !birth.isNull() && dayOf(birth) >= kFirstBirth && birth.toDate() <= today
                             && !(st.value("DocType").toInt() == 2 && dayOf(birth) <= kCertificateLimit);
    barcodes(dm, stepsAccept, detail);

    const QList<RecordFault> faults = RecordFaults(dm, regionID, 200, prison ? 1 : 0);
    FUZZ_CHECK(found(faults) == expectedFaults(dm, regionID, prison), detail + QStringLiteral(" region ") + regionID);
    PutRecordRight(dm, faults);
    FUZZ_CHECK(RecordFaults(dm, regionID, 200, prison ? 1 : 0).isEmpty(), detail + QStringLiteral(" put right"));
    return 0;
}
