#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <QDate>
#include <QString>

// Shared by the fuzz targets: texts drawn from the input, a Qt application for the targets
// that measure text, and the way an oracle reports a wrong answer.
namespace fuzz {

// A text of at most maxBytes bytes of the input read as UTF-8, so that the dictionary's
// entries (bidirectional controls, characters outside the BMP, Latin look-alikes) arrive whole.
QString text(FuzzedDataProvider &in, size_t maxBytes = 300);

// A QGuiApplication on the offscreen platform with the program's fonts, made on first use.
void guiApp();

// Thirteen ASCII digits whose sum, weighted 1, 3, 1, ... from the left, is a multiple of ten:
// the EAN-13 rule, written out independently of the code under test.
bool validEan13(const QString &s);

// The twelve characters padded with zeros (or cut) to twelve and the EAN-13 check digit:
// weights 1, 3, 1, ... from the left, the check digit brings the sum to a multiple of ten.
// Empty when one of the twelve is not a digit.
QString ean13(const QString &payload);

// The calendar by plain arithmetic, apart from the code under test and from QDate's own: the
// proleptic Gregorian calendar with astronomical years (year 0 is 1 BC), a day counted from
// 1 January 1970.
struct CivilDay {
    qint64 year;
    int month, day;
};
bool realDay(qint64 year, int month, int day);
qint64 daysFromCivil(const CivilDay &d);
CivilDay civilFromDays(qint64 days);
// QDate has no year 0: its year -1 is the astronomical 0.
CivilDay civilOf(const QDate &date);
QDate dateOf(const CivilDay &d);
// The day as it is typed into a date field, dd.MM.yyyy (years 0 to 9999).
QString typedDay(const CivilDay &d);

// The longest beginning of text at most maxUnits UTF-16 code units long that ends between two
// whole characters (graphemes): found by walking the boundaries from the start.
QString wholeBeginning(const QString &text, qsizetype maxUnits);

// The telephone barcode's payload: the first number of the text (all of it before a ";" at the
// sixth character or later, else its first ten characters) as ten digits with its leading
// zeros, when it is ASCII digits only and fits a signed 32-bit integer; else ten zeros.
QString phonePayload(const QString &phones);

// Stops the run with the case that broke a rule: libFuzzer saves the input as a reproducer.
[[noreturn]] void fail(const char *rule, const QString &detail);

// Quotes a text with every character outside printable ASCII written as \uXXXX, so that a
// failure report shows exactly what was read.
QString visible(const QString &s);

}  // namespace fuzz

#define FUZZ_CHECK(cond, detail)                  \
    do {                                          \
        if (!(cond))                              \
            ::fuzz::fail(#cond, (detail));        \
    } while (0)
