// The typed-value rules of the data steps against their plain statements: a date is two, two
// and four ASCII digits with dots and a real day of the calendar (worked out by plain
// arithmetic), a birth day one of [01.01.1900, today], a conclusion day one of [birth, today];
// a telephone is 5 to 26 digits and ";" (or nothing); a postal code is five digits. What a step
// accepts must also be printable.
#include "fuzzsupport.h"

#include "core/barcodes.h"
#include "core/steprules.h"

#include <optional>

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

// The day the text names, when it has the shape and the day is in the calendar.
std::optional<fuzz::CivilDay> calendarDay(const QString &s)
{
    if (!datePattern(s))
        return std::nullopt;
    const fuzz::CivilDay d{s.mid(6, 4).toInt(), s.mid(3, 2).toInt(), s.left(2).toInt()};
    if (!fuzz::realDay(d.year, d.month, d.day))
        return std::nullopt;
    return d;
}

void dates(const QString &typed, const QDateTime &now, const QVariant &birthDay)
{
    const QString detail = QStringLiteral("typed %1, now %2, birth day %3")
                               .arg(fuzz::visible(typed), now.toString(Qt::ISODate),
                                    birthDay.toDate().toString(Qt::ISODate));
    FUZZ_CHECK(FitsDatePattern(typed) == datePattern(typed), detail);
    const std::optional<fuzz::CivilDay> day = calendarDay(typed);
    // The year 0000 fits the pattern but is no year of the calendar the dates are read in.
    const bool real = day && day->year > 0;
    const QDate parsed = ParseTypedDate(typed);
    FUZZ_CHECK(parsed.isValid() == real, detail);
    if (real)
        FUZZ_CHECK(fuzz::civilOf(parsed).year == day->year && parsed.month() == day->month && parsed.day() == day->day,
                   detail);
    FUZZ_CHECK(DateValueOf(typed) == (real ? QVariant(parsed) : QVariant()), detail);

    // Refused exactly when given and not a real day in [01.01.1900, today]: the text that does
    // not fit the pattern with one message, the day not in the calendar with the other.
    const qint64 today = fuzz::daysFromCivil(fuzz::civilOf(now.date()));
    const qint64 d = real ? fuzz::daysFromCivil(*day) : 0;
    const QString birth = BirthDateRefusal(typed, now);
    const QString wantBirth = typed.isEmpty() ? QString()
                              : !datePattern(typed) ? StepMsg::BadDate
                              : !real ? StepMsg::BadDateText
                              : d < fuzz::daysFromCivil({1900, 1, 1}) || d > today ? StepMsg::BadDate
                                                                                   : QString();
    FUZZ_CHECK(birth == wantBirth, detail + u' ' + birth);
    // What the step accepts, barcode 15 can carry.
    if (!typed.isEmpty() && birth.isEmpty())
        FUZZ_CHECK(DayNumberText(parsed).size() == 5, detail);

    const QString conclusion = ConclusionDateRefusal(typed, birthDay, now);
    const bool afterBirth = birthDay.isNull() || d >= fuzz::daysFromCivil(fuzz::civilOf(birthDay.toDate()));
    const QString wantConclusion = typed.isEmpty() ? QString()
                                   : !datePattern(typed) ? StepMsg::BadDate
                                   : !real ? StepMsg::BadDateText
                                   : !afterBirth || d > today ? StepMsg::BadDate
                                                              : QString();
    FUZZ_CHECK(conclusion == wantConclusion, detail + u' ' + conclusion);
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
    const int kind = in.ConsumeIntegralInRange(0, 3);
    if (kind == 3) {  // a day of years 1700-2200 typed as the steps ask
        dates(fuzz::typedDay(fuzz::civilFromDays(fuzz::daysFromCivil({1700, 1, 1}) + in.ConsumeIntegralInRange(0, 183000))),
              now, birthDay);
        return 0;
    }
    const QString typed = fuzz::text(in, 40);
    if (kind == 0)
        dates(typed, now, birthDay);
    else if (kind == 1)
        phone(typed);
    else
        postIndex(typed);
    return 0;
}
