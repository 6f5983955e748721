// The barcode payloads and the EAN-13 check digit, each against the rule restated from its
// standard: a valid symbol's 13 digits, weighted 1, 3, 1, ... from the left, add up to a
// multiple of ten; the telephone payload is ten digits; the day number counts from 30.12.1899
// (by plain arithmetic on the calendar, over every day QDate holds).
#include "fuzzsupport.h"

#include "core/barcodes.h"
#include "core/ean13.h"

#include <QImage>
#include <QPainter>

namespace {

void checkDigit(const QString &text)
{
    const QString want = fuzz::ean13(text);
    QString got;
    bool thrown = false;
    try {
        got = AddEAN13CheckDigit(text);
    } catch (const EBarCodeError &e) {
        thrown = true;
        FUZZ_CHECK(!e.message().isEmpty(), fuzz::visible(text));
    }
    const QString detail = QStringLiteral("text %1 gives %2, not %3")
                               .arg(fuzz::visible(text), fuzz::visible(got), fuzz::visible(want));
    FUZZ_CHECK(thrown == want.isEmpty(), detail);
    FUZZ_CHECK(got == want, detail);
}

void phone(const QString &phones)
{
    const QString got = PhonePayload(phones);
    const QString want = fuzz::phonePayload(phones);
    const QString detail = QStringLiteral("phones %1 gives %2, not %3")
                               .arg(fuzz::visible(phones), fuzz::visible(got), fuzz::visible(want));
    FUZZ_CHECK(got == want, detail);
}

void dayNumber(qint64 julianDay)
{
    const QDate date = QDate::fromJulianDay(julianDay);
    const QString got = DayNumberText(date);
    if (!date.isValid()) {
        FUZZ_CHECK(got.isEmpty(), got);
        return;
    }
    const qint64 days = fuzz::daysFromCivil(fuzz::civilOf(date)) - fuzz::daysFromCivil({1899, 12, 30});
    const QString detail = QStringLiteral("%1 gives %2").arg(date.toString(Qt::ISODate), got);
    if (days < 0) {  // before day 0 there is no day number to give
        FUZZ_CHECK(got.startsWith(u'-'), detail);
        return;
    }
    // Five digits: a number below 10000 with leading zeros, a longer one cut to its first five.
    const QString digits = QString::number(days);
    FUZZ_CHECK(got == (digits.size() < 5 ? QString(5 - digits.size(), u'0') + digits : digits.left(5)), detail);
}

void drawn(const QString &twelveDigits, bool showDigits, bool spoil)
{
    QString code = AddEAN13CheckDigit(twelveDigits);
    if (spoil)  // any other last digit breaks the sum
        code[12] = QChar(u'0' + (code[12].unicode() - u'0' + 1) % 10);
    QImage img(120, 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    EAN13Style style;
    style.showDigits = showDigits;
    bool thrown = false;
    try {
        DrawEAN13(p, QRectF(0, 0, 120, 40), code, style);
    } catch (const EBarCodeError &) {
        thrown = true;
    }
    p.end();
    FUZZ_CHECK(thrown == spoil, fuzz::visible(code));
    if (!thrown)
        FUZZ_CHECK(img.pixel(60, 5) != img.pixel(0, 0) || img.pixel(61, 5) != img.pixel(0, 0)
                       || img.pixel(59, 5) != img.pixel(0, 0),
                   QStringLiteral("no centre guard drawn for ") + code);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
        checkDigit(fuzz::text(in, 40));
        break;
    case 1:
        phone(fuzz::text(in, 60));
        break;
    case 2:
        dayNumber(in.ConsumeIntegral<qint64>());
        break;
    default: {
        fuzz::guiApp();
        const bool showDigits = in.ConsumeBool(), spoil = in.ConsumeBool();
        QString twelve;
        for (int i = 0; i < 12; ++i)
            twelve += QChar(u'0' + in.ConsumeIntegralInRange(0, 9));
        drawn(twelve, showDigits, spoil);
    }
    }
    return 0;
}
