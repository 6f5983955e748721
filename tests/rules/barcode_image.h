#pragma once

#include "core/ean13.h"
#include "qstring_print.h"

#include <QString>

class QTemporaryDir;

namespace rules_test {

// The GS1 check-digit rule, written out independently of the code under test.
bool hasValidCheckDigit(const QString &code);

// The card's symbol: module 1.2 px at 96 dpi, bars 7 mm high, 32.7 mm wide.
EAN13Style cardStyle();

// Draws the symbol in a rectangle of 32.7 mm x height mm with white around it, renders it at
// dpi into a PNG in dir and returns the file's path.
QString renderSymbol(const QTemporaryDir &dir, const QString &digits, int dpi, const EAN13Style &style,
                     qreal height = 7);

// What zbarimg reads from the image (its --raw output, trimmed).
QString decodeImage(const QString &png);

}  // namespace rules_test
