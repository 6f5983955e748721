#pragma once

#include <fuzzer/FuzzedDataProvider.h>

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
