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
const QString PhoneShape = QStringLiteral(
    "Номер телефону може містити лише цифри, а кілька номерів розділяють крапкою з комою «;».");
const QString PhonesLeftOut = QStringLiteral(
    "Поле телефону вміщує не більше 26 знаків, тому не вміщено: %1.");
const QString PostIndexShape = QStringLiteral("Поштовий індекс складається з п'яти цифр.");
const QString DateShape = QStringLiteral(
    "Дату вводять цифрами у форматі дд.мм.рррр, наприклад: 17.04.1980.");
const QString NotTaken = QStringLiteral("Не прийнято: %1.");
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

namespace {

// Digits of the day, the month and the year.
constexpr int kDateGroupSize[] = {2, 2, 4};

}  // namespace

std::optional<QString> ShapeTypedDate(const QString &typed, int *cursor)
{
    const auto &kGroupSize = kDateGroupSize;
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
            if (group == 2)
                return std::nullopt;
            // A group emptied in the middle of a date ("17..1980", the month deleted) waits
            // for its digits; a second dot typed at the end is no date.
            if (inGroup == 0 && i == text.size() - 1)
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
    // A text that keeps its shape keeps its cursor: between two dots of an emptied group there
    // are no digits to find it by.
    if (cursor && out == text)
        *cursor = qBound(0, *cursor - lead, int(out.size()));
    else if (cursor)
        *cursor = digitsBefore == 0 ? 0 : (newCursor < 0 ? int(out.size()) : newCursor);
    // A cursor at the end stays at the end (after a dot just typed).
    if (cursor && digitsBefore == digits)
        *cursor = int(out.size());
    return out;
}

int DateOverwritePosition(const QString &text, int cursor)
{
    if (cursor < 0 || cursor > text.size())
        return -1;
    // The group the cursor stands in, and where it begins and ends.
    const auto groupAround = [&](qsizetype at, qsizetype *start, qsizetype *end) {
        *start = at;
        *end = at;
        while (*start > 0 && text.at(*start - 1) != QLatin1Char('.'))
            --*start;
        while (*end < text.size() && text.at(*end) != QLatin1Char('.'))
            ++*end;
        const qsizetype g = text.left(at).count(QLatin1Char('.'));
        return g <= 2 && *end - *start >= kDateGroupSize[g];
    };
    qsizetype start = 0, end = 0;
    if (!groupAround(cursor, &start, &end))
        return -1;  // the group has room: the digit goes in
    if (cursor < end)
        return cursor;
    // At the end of a full group: on into the next one, when it is full too.
    if (end >= text.size() || !groupAround(end + 1, &start, &end) || start == end)
        return -1;
    return int(start);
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

namespace {

constexpr int kPhonesWidth = 26;

bool dropped(QChar c)
{
    switch (c.unicode()) {
    case u'-':
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015:  // dashes
    case 0x2212:  // minus
    case u'(': case u')': case u'[': case u']':
        return true;
    default:
        return c.isSpace();
    }
}

bool asciiDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

// "«т», «е», «л»": each refused character once, in the order met.
QString namedChars(const QString &chars)
{
    QStringList named;
    for (QChar c : chars) {
        const QString one = QStringLiteral("«%1»").arg(c);
        if (!named.contains(one))
            named << one;
    }
    return named.join(QStringLiteral(", "));
}

ShapedInput refused(const QString &shape, const QString &chars)
{
    return {std::nullopt, chars.isEmpty() ? shape : shape + u'\r' + StepMsg::NotTaken.arg(namedChars(chars))};
}

// One number of a telephone text, without what is dropped; the refused characters are added to
// `bad`.
QString phoneNumber(const QString &part, QString *bad)
{
    QString digits;
    bool plus = false;
    for (QChar c : part) {
        if (asciiDigit(c))
            digits += c;
        else if (c == u'+' && digits.isEmpty())
            plus = true;
        else if (!dropped(c))
            *bad += c;
    }
    // The country code of Ukraine before a national number: the field holds the number as
    // dialled at home.
    if (plus && digits.size() == 12 && digits.startsWith(QLatin1String("380")))
        return digits.mid(2);
    return digits;
}

}  // namespace

ShapedInput ShapeTypedPhones(const QString &typed, bool pasted)
{
    QString bad;
    QStringList numbers;
    QString unified = typed;
    unified.replace(u',', u';');
    for (const QString &part : unified.split(u';'))
        numbers << phoneNumber(part, &bad);
    if (!bad.isEmpty())
        return refused(StepMsg::PhoneShape, bad);
    const QString whole = numbers.join(u';');
    if (whole.size() <= kPhonesWidth)
        return {whole, {}};
    if (!pasted)
        return {};
    // A paste of more numbers than the field holds keeps those that fit whole.
    QStringList kept, leftOut;
    int used = 0;
    for (const QString &n : numbers) {
        const int need = int(n.size()) + (kept.isEmpty() ? 0 : 1);
        if (leftOut.isEmpty() && used + need <= kPhonesWidth) {
            kept << n;
            used += need;
        }
        else if (!n.isEmpty()) {
            leftOut << n;
        }
    }
    if (kept.join(QString()).isEmpty())
        return {std::nullopt, StepMsg::PhonesLeftOut.arg(leftOut.join(QStringLiteral(", ")))};
    return {kept.join(u';'), StepMsg::PhonesLeftOut.arg(leftOut.join(QStringLiteral(", ")))};
}

ShapedInput ShapeTypedPostIndex(const QString &typed)
{
    QString digits, bad;
    for (QChar c : typed) {
        if (asciiDigit(c))
            digits += c;
        else if (!dropped(c))
            bad += c;
    }
    if (!bad.isEmpty())
        return refused(StepMsg::PostIndexShape, bad);
    if (digits.size() > 5)
        return refused(StepMsg::PostIndexShape, QString());
    return {digits, {}};
}

ShapedInput ShapeTypedDateInput(const QString &typed, int *cursor)
{
    std::optional<QString> shaped = ShapeTypedDate(typed, cursor);
    if (!shaped)
        return {std::nullopt, StepMsg::DateShape};
    return {std::move(shaped), {}};
}

bool BirthCertRefused(const QVariant &birthDay, const QVariant &docType)
{
    if (docType.isNull() || docType.toInt() != 2)
        return false;
    return birthDay.isNull() || birthDay.toDate() <= TDM::BirthCertLimit;
}

Step200Gap Step200FirstGap(const Table &student, bool regionChosen, const QVariant &selectObject,
                           const QDateTime &now)
{
    const QVariant birth = student.value("BirthDay");
    if (!regionChosen)
        return Step200Gap::Region;
    if (birth.isNull() || birth.toDate().startOfDay() >= now)
        return Step200Gap::BirthDay;
    if (student.isNull("DocType"))
        return Step200Gap::DocType;
    if (student.isNull("BullLang"))
        return Step200Gap::BullLang;
    if (student.isNull("RegType"))
        return Step200Gap::RegType;
    if (selectObject.toInt() != 0 && student.isNull("SCID"))
        return Step200Gap::School;
    return Step200Gap::None;
}

bool Step200Complete(const Table &student, bool regionChosen, const QVariant &selectObject,
                     const QDateTime &now)
{
    return Step200FirstGap(student, regionChosen, selectObject, now) == Step200Gap::None;
}

Step210Gap AddressFirstGap(const Table &student, int prisonEdition)
{
    if (student.isNull("TerPlace"))
        return Step210Gap::Place;
    if (student.text("PostIndex").size() != 5)
        return Step210Gap::PostIndex;
    if (student.isNull("StreetType"))
        return Step210Gap::StreetType;
    if (student.value("StreetType").toInt() != 0)
        return isBlank(student.value("StreetName")) ? Step210Gap::StreetName : Step210Gap::None;
    return isBlank(student.value("HouseNum")) && prisonEdition == 0 ? Step210Gap::HouseNum
                                                                    : Step210Gap::None;
}

bool PlaceAddressComplete(const Table &student, int prisonEdition)
{
    return AddressFirstGap(student, prisonEdition) == Step210Gap::None;
}

Step210Gap Step210FirstGap(const Table &student, int prisonEdition, int umovi, int translateAnswer,
                           bool docsTicked, bool schoolTicked)
{
    if (const Step210Gap gap = AddressFirstGap(student, prisonEdition); gap != Step210Gap::None)
        return gap;
    if (umovi != 0 && umovi != 9)
        return Step210Gap::Conditions;
    if (umovi == 9 && student.isNull("ConclusionNum"))
        return Step210Gap::ConclusionNum;
    if (umovi == 9 && student.isNull("ConclusionDate"))
        return Step210Gap::ConclusionDate;
    if (translateAnswer != 0 && translateAnswer != 1)
        return Step210Gap::Translate;
    if (!TranslateAnswered(translateAnswer, docsTicked, schoolTicked))
        return Step210Gap::TranslateDocs;
    return Step210Gap::None;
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
