#include "core/recordrules.h"

#include "core/dm.h"
#include "core/steprules.h"
#include "core/table.h"

namespace {

constexpr int kPersonStep = 200;
constexpr int kAddressStep = 210;

// The fields step 200 copies from a penitentiary institution: the applicant's address is the
// institution's, so it goes with the institution.
const char *const kInstitutionAddress[] = {"TerPlace", "PostIndex", "StreetType", "StreetName", "HouseNum",
                                           "FlatNum"};

bool regionChosen(const QString &regionID)
{
    return regionID.size() == 2 && regionID != QLatin1String("00") && regionID != QLatin1String("99");
}

// "... на кроці «Адресна та інша інформація»." when the value is held by another step than the
// one the applicant is on, so that the applicant knows where to put it right.
QString askAgain(const TDM &dm, const QString &what, int step, int currentStep)
{
    QString s = what;
    if (step != currentStep) {
        const QString name = dm.mdProcess->lookup(QStringLiteral("PageTag"), step, QStringLiteral("PageName")).toString();
        if (!name.isEmpty())
            s += QStringLiteral(" на кроці «%1»").arg(name);
    }
    return s + QLatin1Char('.');
}

QString regionName(const TDM &dm, const QString &regionID)
{
    return dm.mdRegions->lookup(QStringLiteral("RegID"), regionID, QStringLiteral("RegName")).toString();
}

QVariantMap emptied(std::initializer_list<const char *> fields)
{
    QVariantMap m;
    for (const char *f : fields)
        m.insert(QString::fromLatin1(f), QVariant());
    return m;
}

QVariantMap institutionAddressEmptied()
{
    QVariantMap m;
    for (const char *f : kInstitutionAddress)
        m.insert(QString::fromLatin1(f), QVariant());
    return m;
}

}  // namespace

QDate EarliestConclusionDate(const QVariant &birthDay)
{
    return birthDay.isNull() ? QDate() : birthDay.toDate();
}

namespace {

// Field value of the row with this key among all rows, whatever the table's filter (a picker
// may have left the directory filtered on another unit).
QVariant anyRowValue(const Table &t, const QString &keyField, const QVariant &key, const QString &field)
{
    const QList<int> rows = key.isNull() ? QList<int>() : t.rowsWithValue(keyField, key);
    return rows.isEmpty() ? QVariant() : t.valueAt(rows.first(), field);
}

void conclusionFault(const TDM &dm, int currentStep, QList<RecordFault> &faults)
{
    const Table &s = *dm.mdStudent;
    const QVariant conclusion = s.value(QStringLiteral("ConclusionDate"));
    const QDate earliest = EarliestConclusionDate(s.value(QStringLiteral("BirthDay")));
    if (conclusion.isNull() || !earliest.isValid() || conclusion.toDate() >= earliest)
        return;
    const QString what = QStringLiteral("Дата видачі висновку закладу охорони здоров’я (%1) раніше за дату "
                                        "народження (%2).\rУведіть дату видачі висновку ще раз")
                             .arg(conclusion.toDate().toString(QStringLiteral("dd.MM.yyyy")),
                                  earliest.toString(QStringLiteral("dd.MM.yyyy")));
    faults.append({RecordRule::ConclusionDate, kAddressStep, emptied({"ConclusionDate"}),
                   askAgain(dm, what, kAddressStep, currentStep)});
}

void placeFaults(const TDM &dm, const QString &regionID, int currentStep, bool prison, QList<RecordFault> &faults)
{
    if (!regionChosen(regionID))
        return;
    const Table &s = *dm.mdStudent;
    const QString schoolPlace =
        anyRowValue(*dm.mdSchools, QStringLiteral("EOID"), s.value(QStringLiteral("SCID")), QStringLiteral("TerPlace"))
            .toString();
    const bool schoolOutside = !s.isNull(QStringLiteral("SCID")) && schoolPlace.left(2) != regionID;
    if (schoolOutside) {
        QVariantMap repair = prison ? institutionAddressEmptied() : QVariantMap();
        repair.insert(QStringLiteral("SCID"), QVariant());
        const QString what = prison ? QStringLiteral("Обрана установа виконання покарань розташована поза регіоном "
                                                     "«%1».\rВиберіть установу ще раз")
                                    : QStringLiteral("Обраний навчальний заклад розташований поза регіоном «%1».\r"
                                                     "Виберіть навчальний заклад ще раз");
        faults.append({RecordRule::SchoolInRegion, kPersonStep, repair,
                       askAgain(dm, what.arg(regionName(dm, regionID)), kPersonStep, currentStep)});
    }

    const QString place = s.text(QStringLiteral("TerPlace"));
    if (place.isEmpty() || place.left(2) == regionID)
        return;
    // In the penitentiary edition the address is the institution's and goes with it, told by
    // the institution's own fault.
    if (prison) {
        if (!schoolOutside)
            faults.append({RecordRule::PlaceInRegion, kPersonStep, institutionAddressEmptied(), QString()});
        return;
    }
    const QString unit = anyRowValue(*dm.mdKOATUU, QStringLiteral("TerID"), place, QStringLiteral("TerName")).toString();
    const QString what = QStringLiteral("Населений пункт поштової адреси (%1) розташований поза регіоном «%2».\r"
                                        "Виберіть населений пункт ще раз")
                             .arg(unit.isEmpty() ? place : unit, regionName(dm, regionID));
    faults.append({RecordRule::PlaceInRegion, kAddressStep, emptied({"TerPlace"}),
                   askAgain(dm, what, kAddressStep, currentStep)});
}

void schoolDocumentFault(const TDM &dm, QList<RecordFault> &faults)
{
    const Table &s = *dm.mdStudent;
    const int translate = s.value(QStringLiteral("Translate")).toInt();
    const bool haveDoc = dm.mdRegTypes->lookup(QStringLiteral("RegTypeID"), s.value(QStringLiteral("RegType")),
                                               QStringLiteral("HaveDoc"))
                             .toInt() != 0;
    // Step 210 offers the school-leaving document only to a category that holds one.
    if ((translate & 2) != 0 && !haveDoc)
        faults.append({RecordRule::SchoolDocument, kAddressStep, {{QStringLiteral("Translate"), translate & ~2}},
                       QString()});
}

}  // namespace

QList<RecordFault> RecordFaults(const TDM &dm, const QString &regionID, int currentStep, int prisonEdition)
{
    const Table &s = *dm.mdStudent;
    QList<RecordFault> faults;
    if (BirthCertRefused(s.value(QStringLiteral("BirthDay")), s.value(QStringLiteral("DocType"))))
        faults.append({RecordRule::BirthCertificate, kPersonStep, emptied({"DocType"}), StepMsg::BirthCert});
    conclusionFault(dm, currentStep, faults);
    placeFaults(dm, regionID, currentStep, prisonEdition != 0, faults);
    schoolDocumentFault(dm, faults);
    return faults;
}

void PutRecordRight(TDM &dm, const QList<RecordFault> &faults)
{
    for (const RecordFault &f : faults)
        for (auto it = f.repair.cbegin(); it != f.repair.cend(); ++it)
            dm.mdStudent->setValue(it.key(), it.value());
}

bool FaultAtStep(const QList<RecordFault> &faults, int step)
{
    for (const RecordFault &f : faults)
        if (f.step == step)
            return true;
    return false;
}
