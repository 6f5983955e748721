#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

#include <stdexcept>

class QPainter;

// Raised when a barcode cannot be made from its text: a character that is not a digit among
// the twelve, or a symbol the encoder refuses. The message names the text and the reason; the
// print sequence stops on it and shows it.
class EBarCodeError : public std::runtime_error {
public:
    explicit EBarCodeError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

// The text padded on the right with zeros (or cut) to twelve characters, followed by the
// EAN-13 check digit. Throws EBarCodeError when one of the twelve is not a digit 0-9.
QString AddEAN13CheckDigit(const QString &text);

struct EAN13Style {
    // Width of one module in the painter's units; 0 spreads the 95 modules over the rectangle.
    qreal moduleWidth = 0;
    // Human-readable digits under the bars (the leading digit to the left of the start guard,
    // so leave seven modules free there); the guard bars then reach half-way into the digits.
    bool showDigits = false;
    // Cap height of the digits in the painter's units; 0 takes nine modules.
    qreal digitHeight = 0;
    QString fontFamily = QStringLiteral("Tahoma");
    QColor colour = Qt::black;
};

// Paints the EAN-13 symbol of a 13-digit text in rect, in the painter's current units (a
// report painting in millimetres passes millimetres). The bars are centred horizontally and
// take the full height of rect, less the digits when they are shown. Draws no background.
// Throws EBarCodeError when the text is not 13 digits with a correct check digit.
void DrawEAN13(QPainter &painter, const QRectF &rect, const QString &thirteenDigits,
               const EAN13Style &style = {});
