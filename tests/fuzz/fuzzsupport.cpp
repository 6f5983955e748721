/*
 * Supplies the fuzz targets with oracles written apart from the code under test: UTF-8 texts drawn
 * from the input, an offscreen Qt application with the program's fonts, EAN-13 checking and
 * coding, and a proleptic Gregorian calendar counted in days from 1 January 1970. civilOf and
 * dateOf move between QDate's years, which have no year 0, and astronomical ones. fail prints the
 * broken rule and aborts, so libFuzzer keeps the input.
 */
#include "fuzzsupport.h"

#include "app/fonts.h"

#include <QGuiApplication>
#include <QTextBoundaryFinder>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

QString text(FuzzedDataProvider &in, size_t maxBytes)
{
    const std::string s = in.ConsumeRandomLengthString(maxBytes);
    // Invalid UTF-8 sequences decode to replacement characters, so any byte string gives some
    // text.
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

void guiApp()
{
    // Only the first call builds the application, so each target may call this on every input.
    if (QGuiApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because QGuiApplication requires argc and argv to stay valid as long as it lives.
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);  // lives for the whole run
    RegisterProgramFonts();
}

bool validEan13(const QString &s)
{
    if (s.size() != 13)
        return false;
    int sum = 0;
    for (int i = 0; i < 13; ++i) {
        if (s[i] < u'0' || s[i] > u'9')
            return false;
        sum += (s[i].unicode() - u'0') * (i % 2 == 0 ? 1 : 3);
    }
    return sum % 10 == 0;
}

QString ean13(const QString &payload)
{
    // Twelve zeros appended, then twelve characters taken, both pad and cut: "123" becomes
    // "123000000000".
    const QString twelve = (payload + QString(12, u'0')).left(12);
    int sum = 0;
    for (int i = 0; i < 12; ++i) {
        if (twelve[i] < u'0' || twelve[i] > u'9')
            return {};
        sum += (twelve[i].unicode() - u'0') * (i % 2 == 0 ? 1 : 3);
    }
    // With a weighted sum of 47 the digit is (10 - 7) % 10 = 3; with a sum of 50 the outer modulo
    // gives 0, not 10.
    return twelve + QChar(char16_t(u'0' + (10 - sum % 10) % 10));
}

bool realDay(qint64 year, int month, int day)
{
    static constexpr int length[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1)
        return false;
    // 1900 is not a leap year (divisible by 100), but 2000 is (divisible by 400).
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return day <= length[month - 1] + (month == 2 && leap ? 1 : 0);
}

// Both directions count in eras of 400 years (146097 days), with the year starting on 1 March
// so that the leap day is the last of its year.
qint64 daysFromCivil(const CivilDay &d)
{
    // January and February count as the last months of the year before.
    const qint64 y = d.year - (d.month <= 2 ? 1 : 0);
    // Rounds down for negative years: y = -1 falls in era -1, not era 0.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    // Day of the March-based year: 1 March gives 0, 1 January gives (153 * 10 + 2) / 5 = 306.
    const qint64 doy = (153 * (d.month + (d.month > 2 ? -3 : 9)) + 2) / 5 + d.day - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CivilDay civilFromDays(qint64 days)
{
    const qint64 z = days + 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    const int day = int(doy - (153 * mp + 2) / 5 + 1);
    // Counts 0 to 9 are March to December, and 10 and 11 are January and February.
    const int month = int(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

CivilDay civilOf(const QDate &date)
{
    return {date.year() < 0 ? date.year() + 1 : date.year(), date.month(), date.day()};
}

QDate dateOf(const CivilDay &d)
{
    return QDate(int(d.year <= 0 ? d.year - 1 : d.year), d.month, d.day);
}

QString typedDay(const CivilDay &d)
{
    return QStringLiteral("%1.%2.%3")
        .arg(d.day, 2, 10, QChar(u'0'))
        .arg(d.month, 2, 10, QChar(u'0'))
        .arg(d.year, 4, 10, QChar(u'0'));
}

QString wholeBeginning(const QString &text, qsizetype maxUnits)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    // Stops at the first boundary past maxUnits, or at -1 once the text ends; "e" with a combining
    // mark and maxUnits 1 gives an empty text.
    for (qsizetype b = graphemes.toNextBoundary(); b >= 0 && b <= maxUnits; b = graphemes.toNextBoundary())
        end = b;
    return text.left(end);
}

QString phonePayload(const QString &phones)
{
    const qsizetype semi = phones.indexOf(u';');
    // A ";" at index 4 or earlier is ignored and the first ten characters are taken.
    const QString taken = semi >= 5 ? phones.left(semi) : phones.left(10);
    bool digits = !taken.isEmpty();
    for (QChar c : taken)
        digits = digits && c >= u'0' && c <= u'9';
    if (!digits)
        return QString(10, u'0');
    // The number must fit a signed 32-bit integer; leading zeros do not count, but stay.
    qsizetype lead = 0;
    // Keeps at least one character, so "0000" is judged as "0".
    while (lead < taken.size() - 1 && taken[lead] == u'0')
        ++lead;
    const QString significant = taken.mid(lead);
    // "2147483648" is over the limit and gives ten zeros.
    if (significant.size() > 10 || significant.toLongLong() > 2147483647LL)
        return QString(10, u'0');
    // "12345" becomes "0000012345".
    return (QString(10, u'0') + taken).right(10);
}

QString visible(const QString &s)
{
    QString out = QStringLiteral("\"");
    for (QChar c : s) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
    }
    return out + u'"';
}

void fail(const char *rule, const QString &detail)
{
    std::fprintf(stderr, "\n== rule broken: %s\n   %s\n", rule, detail.toUtf8().constData());
    // std::abort does not flush output streams, so the report is flushed first.
    std::fflush(stderr);
    std::abort();
}

}  // namespace fuzz
