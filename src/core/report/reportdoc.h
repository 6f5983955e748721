#pragma once

#include <QColor>
#include <QImage>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class QTextDocument;

// A prepared report: pages of positioned items in millimetres, ready to be painted on any
// device (preview, printer, PDF, image). Preparing reads the tables; painting reads nothing else,
// so one prepared report paints the same on every device.

constexpr double kMmPerInch = 25.4;
// One pixel of the report designs, which were drawn at 96 dots per inch.
constexpr double kDesignPxMm = kMmPerInch / 96.0;

struct ReportFont {
    QString family = QStringLiteral("Tahoma");
    double pt = 9.75;
    bool bold = false;
    bool italic = false;
    double spacingPx = 0;  // extra space after each letter, in design pixels
    QColor color = Qt::black;

    ReportFont withBold(bool b = true) const { ReportFont f = *this; f.bold = b; return f; }
    ReportFont withColor(const QColor &c) const { ReportFont f = *this; f.color = c; return f; }
    ReportFont withSize(double size) const { ReportFont f = *this; f.pt = size; return f; }
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

// Sides of a frame.
enum Side { NoSide = 0, LeftSide = 1, TopSide = 2, RightSide = 4, BottomSide = 8, AllSides = 15 };

// One piece of a text in its own font; a text of several runs is one line.
struct TextRun {
    QString text;
    ReportFont font;
};

struct Frame {
    int sides = NoSide;
    QColor color = Qt::black;
    double widthMm = 0.2;
    Qt::PenStyle style = Qt::SolidLine;
};

struct ReportItem {
    enum class Kind { Text, Box, Line, Barcode, Image, RichText };
    Kind kind = Kind::Text;
    QString name;  // names the element for tests and for the scripts' rules
    QRectF r;      // mm from the top-left corner of the printable area

    // Text: the runs as given, and the lines after word-wrapping within r (one run only).
    QVector<TextRun> runs;
    QStringList lines;
    double lineHeightMm = 0;
    HAlign halign = HAlign::Left;
    VAlign valign = VAlign::Top;
    // 90: turned a quarter counter-clockwise, reading upward; r is the unturned box.
    int rotation = 0;

    // Box: fill (invalid colour = none) and frame. Text items use the frame too.
    QColor fill;
    Frame frame;

    // Line from r.topLeft() to r.bottomRight(), drawn with frame's colour, width and style.

    // Barcode: the 13 digits and the width of one module.
    QString digits;
    double moduleMm = 0;

    // Image, drawn scaled into r.
    QImage image;

    // Rich text: the document laid out at the reference resolution, the part of it from
    // docTopMm shown in r (r's height is the page's share of the text).
    std::shared_ptr<QTextDocument> doc;
    double docTopMm = 0;

    QString plainText() const;  // the runs joined
};

struct ReportPage {
    QVector<ReportItem> items;
    const ReportItem *find(const QString &name) const;  // first item of that name, or null
};

struct ReportDocument {
    QString title;
    int tag = -1;
    QSizeF paperMm{210, 297};
    QMarginsF marginsMm;
    QVector<ReportPage> pages;

    QSizeF printableMm() const
    {
        return {paperMm.width() - marginsMm.left() - marginsMm.right(),
                paperMm.height() - marginsMm.top() - marginsMm.bottom()};
    }
};
