#include "core/steprules.h"

#include "core/dm.h"
#include "core/recordrules.h"
#include "core/table.h"

#include <QRegularExpression>

namespace StepMsg {
const QString BadDate = QStringLiteral("Неправильна дата!");
const QString BadDateText = QStringLiteral("Неправильно введена дата!");
const QString BirthCert = QStringLiteral("На жаль, Ви не можете використовувати свідоцтво для реєстрації!");
const QString BadPhone = QStringLiteral(
    "Неправильно введена інформація!\rТелефонний номер не може бути менше 5-ти знаків.");
const QString BadPostIndex = QStringLiteral("Невірний поштовий індекс!");
const QString AdditionalSession = QStringLiteral(
    "Увага!\rВас буде зареєстровано для проходження ТЕРСА під час додаткової сесії (04-11 липня 2013 року)");
}  // namespace StepMsg

namespace {

const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

bool isBlank(const QVariant &v) { return v.toString().trimmed().isEmpty(); }

// The pattern must spell the whole text: "$" alone also matches before a final line feed, and
// "\\d" takes any script's digits, which no barcode can carry.
QString wholeText(const QString &pattern) { return QRegularExpression::anchoredPattern(pattern); }

}  // namespace

bool FitsDatePattern(const QString &text)
{
    static const QRegularExpression re(wholeText(QStringLiteral("[0-9]{2}\\.[0-9]{2}\\.[0-9]{4}")));
    return re.match(text).hasMatch();
}

QDate ParseTypedDate(const QString &text)
{
    if (!FitsDatePattern(text))
        return {};
    return QDate::fromString(text, kDateFormat);
}

std::optional<QString> ShapeTypedDate(const QString &typed, int *cursor)
{
    static constexpr int kGroupSize[] = {2, 2, 4};
    const QString text = typed.trimmed();
    int lead = 0;
    while (lead < typed.size() && typed.at(lead).isSpace())
        ++lead;
    // Digits before the cursor, so that the cursor stays after them once dots move around.
    int digitsBefore = 0;
    if (cursor)
        for (int i = lead; i < qMin(*cursor, typed.size()); ++i)
            digitsBefore += typed.at(i).isDigit() ? 1 : 0;

    QString out;
    int group = 0, inGroup = 0, digits = 0, newCursor = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch.isDigit() && ch.unicode() < 0x80) {
            if (inGroup == kGroupSize[group]) {
                if (group == 2)
                    return std::nullopt;
                out += QLatin1Char('.');
                ++group;
                inGroup = 0;
            }
            out += ch;
            ++inGroup;
            if (++digits == digitsBefore)
                newCursor = out.size();
        }
        else if (ch == QLatin1Char('.')) {
            if (group == 2 || inGroup == 0)
                return std::nullopt;
            // Only a dot just typed at the end closes a one-digit group; in the middle of an
            // edit ("7.04.1989" on its way to "17.04.1989") the digit waits for its partner.
            if (inGroup == 1 && i == text.size() - 1)
                out.insert(out.size() - 1, QLatin1Char('0'));
            out += ch;
            ++group;
            inGroup = 0;
        }
        else {
            return std::nullopt;
        }
    }
    if (cursor)
        *cursor = digitsBefore == 0 ? 0 : (newCursor < 0 ? int(out.size()) : newCursor);
    // A cursor at the end stays at the end (after a dot just typed).
    if (cursor && digitsBefore == digits)
        *cursor = int(out.size());
    return out;
}

QVariant DateValueOf(const QString &text)
{
    const QDate d = ParseTypedDate(text);
    return d.isValid() ? QVariant(d) : QVariant();
}

namespace {

// A typed date: refused when it does not fit the pattern, cannot be read, lies after `now`
// (a date is its midnight, so today is earlier than any moment of today) or before `earliest`.
QString TypedDateRefusal(const QString &text, const QDate &earliest, const QDateTime &now)
{
    if (text.isEmpty())
        return {};
    if (!FitsDatePattern(text))
        return StepMsg::BadDate;
    const QDate d = ParseTypedDate(text);
    if (!d.isValid())
        return StepMsg::BadDateText;
    if (d.startOfDay() > now || (earliest.isValid() && d < earliest))
        return StepMsg::BadDate;
    return {};
}

}  // namespace

QString BirthDateRefusal(const QString &text, const QDateTime &now)
{
    return TypedDateRefusal(text, QDate(1900, 1, 1), now);
}

QString ConclusionDateRefusal(const QString &text, const QVariant &birthDay, const QDateTime &now)
{
    return TypedDateRefusal(text, EarliestConclusionDate(birthDay), now);
}

bool PhoneTextAllowed(const QString &text)
{
    static const QRegularExpression re(wholeText(QStringLiteral("[0-9;]{5,26}")));
    return text.isEmpty() || re.match(text).hasMatch();
}

bool PostIndexAllowed(const QString &text)
{
    static const QRegularExpression re(wholeText(QStringLiteral("[0-9]{5}")));
    return re.match(text).hasMatch();
}

bool BirthCertRefused(const QVariant &birthDay, const QVariant &docType)
{
    if (docType.isNull() || docType.toInt() != 2)
        return false;
    return birthDay.isNull() || birthDay.toDate() <= TDM::BirthCertLimit;
}

bool Step200Complete(const Table &student, bool regionChosen, const QVariant &selectObject,
                     const QDateTime &now)
{
    const QVariant birth = student.value("BirthDay");
    return regionChosen && !student.isNull("DocType") && !student.isNull("BullLang")
           && !birth.isNull() && birth.toDate().startOfDay() < now && !student.isNull("RegType")
           && (selectObject.toInt() == 0 || !student.isNull("SCID"));
}

bool PlaceAddressComplete(const Table &student, int prisonEdition)
{
    if (student.isNull("TerPlace") || student.text("PostIndex").size() != 5
        || student.isNull("StreetType"))
        return false;
    if (student.value("StreetType").toInt() != 0)
        return !isBlank(student.value("StreetName"));
    return !isBlank(student.value("HouseNum")) || prisonEdition != 0;
}

bool ValidPlaceAddress(TDM &dm, int prisonEdition)
{
    if (!PlaceAddressComplete(*dm.mdStudent, prisonEdition))
        return false;
    const QString regID = dm.mdStudent->text("TerPlace").left(2);
    dm.mdRegCenters->locate("RCID", dm.mdRegions->lookup("RegID", regID, "RCID"));
    return true;
}

bool ConditionsAnswered(int umovi, const QVariant &conclusionNum, const QVariant &conclusionDate)
{
    if (umovi == 0)
        return true;
    return umovi == 9 && !conclusionNum.isNull() && !conclusionDate.isNull();
}

bool TranslateAnswered(int answer, bool docsTicked, bool schoolTicked)
{
    return answer == 0 || (answer == 1 && (docsTicked || schoolTicked));
}

int TranslateValue(bool yesChosen, bool docsTicked, bool schoolTicked)
{
    return yesChosen ? (docsTicked ? 1 : 0) + (schoolTicked ? 2 : 0) : 0;
}

bool IsForeignSubject(int subjID) { return subjID >= 12 && subjID <= 15; }

namespace {

// Counts the checked rows that pass a test, leaving the current row where it was.
template <typename Pred>
int countChecked(Table &subjects, Pred pred)
{
    const int idField = subjects.requireField("SubjID");
    const int checkedField = subjects.requireField("Checked");
    int n = 0;
    for (int pos = 0; pos < subjects.visibleCount(); ++pos) {
        const int row = subjects.visibleRow(pos);
        if (subjects.raw(row, checkedField).toInt() != 0 && pred(subjects.raw(row, idField).toInt()))
            ++n;
    }
    return n;
}

}  // namespace

int SubjCnt(Table &subjects)
{
    return countChecked(subjects, [](int) { return true; });
}

int ForeignCnt(Table &subjects)
{
    return countChecked(subjects, IsForeignSubject);
}

bool SubjectBoxEnabled(int subjID, bool ticked, int n, int f)
{
    if (ticked)
        return true;
    if (n >= TDM::MaxSubjCnt)
        return false;
    return !(IsForeignSubject(subjID) && f >= TDM::MaxForeignCnt);
}
