// The barcode payloads and the EAN-13 check digit, each against the rule restated from its
// standard: a valid symbol's 13 digits, weighted 1, 3, 1, ... from the left, add up to a
// multiple of ten; the telephone payload is ten digits; the day number counts from 30.12.1899.
#include "fuzzsupport.h"

#include "core/barcodes.h"
#include "core/ean13.h"

#include <QImage>
#include <QPainter>

namespace {

bool asciiDigits(QStringView s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

void checkDigit(const QString &text)
{
    const QString twelve = (text + QString(12, u'0')).left(12);
    QString got;
    bool thrown = false;
    try {
        got = AddEAN13CheckDigit(text);
    } catch (const EBarCodeError &e) {
        thrown = true;
        FUZZ_CHECK(!e.message().isEmpty(), fuzz::visible(text));
    }
    const QString detail = QStringLiteral("text %1 gives %2").arg(fuzz::visible(text), fuzz::visible(got));
    FUZZ_CHECK(thrown == !asciiDigits(twelve), detail);
    if (!thrown) {
        FUZZ_CHECK(fuzz::validEan13(got), detail);
        FUZZ_CHECK(got.startsWith(twelve), detail);
    }
}

// The rule of the telephone barcode, written out the long way.
QString expectedPhonePayload(const QString &phones)
{
    const qsizetype semi = phones.indexOf(u';');
    const QString taken = semi >= 5 ? phones.left(semi) : phones.left(10);
    if (taken.isEmpty() || !asciiDigits(taken))
        return QString(10, u'0');
    // The number must fit a signed 32-bit integer; leading zeros do not count, but stay.
    qsizetype lead = 0;
    while (lead < taken.size() - 1 && taken[lead] == u'0')
        ++lead;
    const QString significant = taken.mid(lead);
    if (significant.size() > 10 || significant.toLongLong() > 2147483647LL)
        return QString(10, u'0');
    return (QString(10, u'0') + taken).right(10);
}

void phone(const QString &phones)
{
    const QString got = PhonePayload(phones);
    const QString want = expectedPhonePayload(phones);
    const QString detail = QStringLiteral("phones %1 gives %2, not %3")
                               .arg(fuzz::visible(phones), fuzz::visible(got), fuzz::visible(want));
    FUZZ_CHECK(got == want, detail);
    FUZZ_CHECK(fuzz::validEan13(AddEAN13CheckDigit(QStringLiteral("18") + got)), detail);
}

void dayNumber(qint64 julianDay)
{
    const QDate date = QDate::fromJulianDay(julianDay);
    const QString got = DayNumberText(date);
    if (!date.isValid()) {
        FUZZ_CHECK(got.isEmpty(), got);
        return;
    }
    const qint64 days = julianDay - QDate(1899, 12, 30).toJulianDay();
    const QString detail = QStringLiteral("%1 gives %2").arg(date.toString(Qt::ISODate), got);
    if (days < 0) {  // before day 0 there is no day number to give
        FUZZ_CHECK(got.startsWith(u'-'), detail);
        return;
    }
    // Five digits: a number below 10000 with leading zeros, a longer one cut to its first five.
    FUZZ_CHECK(got.size() == 5 && got.toLongLong() == (days < 100000 ? days : QString::number(days).left(5).toLongLong()),
               detail);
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
