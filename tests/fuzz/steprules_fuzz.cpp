// The typed-value rules of the data steps against their plain statements: a date is two, two
// and four ASCII digits with dots and a real calendar day; a telephone is 5 to 26 digits and
// ";" (or nothing); a postal code is five digits. What a step accepts must also be printable.
#include "fuzzsupport.h"

#include "core/barcodes.h"
#include "core/steprules.h"

namespace {

bool asciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool datePattern(const QString &s)
{
    if (s.size() != 10)
        return false;
    for (int i = 0; i < 10; ++i)
        if (i == 2 || i == 5 ? s[i] != u'.' : !asciiDigit(s[i]))
            return false;
    return true;
}

QDate calendarDay(const QString &s)
{
    if (!datePattern(s))
        return {};
    return QDate(s.mid(6, 4).toInt(), s.mid(3, 2).toInt(), s.left(2).toInt());
}

void dates(const QString &typed, const QDateTime &now, const QVariant &birthDay)
{
    const QString detail = QStringLiteral("typed %1, now %2, birth day %3")
                               .arg(fuzz::visible(typed), now.toString(Qt::ISODate),
                                    birthDay.toDate().toString(Qt::ISODate));
    FUZZ_CHECK(FitsDatePattern(typed) == datePattern(typed), detail);
    const QDate day = calendarDay(typed);
    FUZZ_CHECK(ParseTypedDate(typed) == day, detail);
    FUZZ_CHECK(DateValueOf(typed) == (day.isValid() ? QVariant(day) : QVariant()), detail);

    const QString birth = BirthDateRefusal(typed, now);
    if (typed.isEmpty()) {
        FUZZ_CHECK(birth.isEmpty(), detail);
    } else if (birth.isEmpty()) {
        // Accepted: a real day, not after today, and one the card's barcode 15 can carry.
        FUZZ_CHECK(day.isValid() && day <= now.date(), detail);
        FUZZ_CHECK(DayNumberText(day).size() == 5, detail);
    } else {
        FUZZ_CHECK(birth == StepMsg::BadDate || birth == StepMsg::BadDateText, detail + u' ' + birth);
    }

    const QString conclusion = ConclusionDateRefusal(typed, birthDay, now);
    if (!typed.isEmpty() && conclusion.isEmpty()) {
        FUZZ_CHECK(day.isValid() && day <= now.date(), detail);
        FUZZ_CHECK(!birthDay.isValid() || day >= birthDay.toDate(), detail);
    }
    // Every real day between the birth and today is accepted as a conclusion date.
    if (day.isValid() && day <= now.date() && (!birthDay.isValid() || day >= birthDay.toDate()))
        FUZZ_CHECK(conclusion.isEmpty(), detail + u' ' + conclusion);
}

void phone(const QString &typed)
{
    bool want = typed.isEmpty() || (typed.size() >= 5 && typed.size() <= 26);
    for (QChar c : typed)
        want = want && (asciiDigit(c) || c == u';');
    FUZZ_CHECK(PhoneTextAllowed(typed) == want, fuzz::visible(typed));
}

void postIndex(const QString &typed)
{
    bool want = typed.size() == 5;
    for (QChar c : typed)
        want = want && asciiDigit(c);
    FUZZ_CHECK(PostIndexAllowed(typed) == want, fuzz::visible(typed));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    // Today somewhere in years 1990-2100; the birth day Null or any day since 1800.
    const QDate today = QDate(1990, 1, 1).addDays(in.ConsumeIntegralInRange(0, 40000));
    const QDateTime now(today, QTime::fromMSecsSinceStartOfDay(in.ConsumeIntegralInRange(0, 86399999)));
    const QVariant birthDay = in.ConsumeBool() ? QVariant(QDate(1800, 1, 1).addDays(in.ConsumeIntegralInRange(0, 110000)))
                                               : QVariant();
    const int kind = in.ConsumeIntegralInRange(0, 2);
    const QString typed = fuzz::text(in, 40);
    if (kind == 0)
        dates(typed, now, birthDay);
    else if (kind == 1)
        phone(typed);
    else
        postIndex(typed);
    return 0;
}
