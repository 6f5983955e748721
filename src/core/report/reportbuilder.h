#pragma once

#include "core/report/reportdoc.h"

#include <functional>

// The styles shared by the report designs.
namespace rs {
inline const QColor Grey{0x80, 0x80, 0x80};
inline const QColor Silver{0xC0, 0xC0, 0xC0};
inline const QColor PanelGrey{0xEA, 0xEA, 0xEA};
ReportFont tahoma(double pt = 9.75, bool bold = false);
ReportFont times(double pt, bool bold = false);
ReportFont arial(double pt, bool bold = false);
}  // namespace rs

// Adds items to a page in the design coordinates of one block: (x, y) from the left margin and
// from the block's top. A shift rule, when set, moves each added item down by the growth of the
// texts above it.
class PageBuilder {
public:
    explicit PageBuilder(ReportPage &page, double blockTopMm = 0) : m_page(page), m_top(blockTopMm) {}

    void setShiftRule(std::function<double(double designY)> rule) { m_shift = std::move(rule); }

    // A text of one font, wrapped within its width (lines beyond the height are still drawn).
    ReportItem &text(const QString &name, QRectF r, const QString &text, const ReportFont &font,
                     HAlign h = HAlign::Left, VAlign v = VAlign::Top);
    // A text turned a quarter counter-clockwise (reading upward), wrapped along the box's height.
    ReportItem &turnedText(const QString &name, QRectF r, const QString &text, const ReportFont &font,
                           HAlign h = HAlign::Center, VAlign v = VAlign::Center);
    // A text in the largest size, from the font's own down to minPt in quarter points, whose
    // wrapped lines fit the box; at minPt when none does (the report check then refuses it).
    ReportItem &fittedText(const QString &name, QRectF r, const QString &text, const ReportFont &font,
                           double minPt, HAlign h = HAlign::Left, VAlign v = VAlign::Top);
    // One line made of runs in their own fonts.
    ReportItem &runs(const QString &name, QRectF r, const QVector<TextRun> &runs,
                     HAlign h = HAlign::Left, VAlign v = VAlign::Top);
    // A text that grows downward to its full height: design height for one line, one line
    // height more for each further line. Returns the item; growth() tells by how much.
    ReportItem &growingText(const QString &name, QRectF r, const QString &text, const ReportFont &font);
    static double growth(const ReportItem &item, double designHeight);
    // Whether the text's wrapped lines fit the box in that font.
    static bool fits(const QString &text, const ReportFont &font, QSizeF boxMm);
    // The size fittedText would choose.
    static double fittingSize(const QString &text, const ReportFont &font, QSizeF boxMm, double minPt);

    ReportItem &box(const QString &name, QRectF r, const QColor &fill, const Frame &frame = {});
    ReportItem &panel(QRectF r);        // grey writing area with a silver frame
    ReportItem &writingLine(QRectF r);  // white box with a black bottom edge
    ReportItem &mark(double x, double y);  // black square 5 x 5
    // count cells 5 x 7 with a dotted grey frame, 6 mm apart, from x.
    void cells(const QString &name, double x, double y, int count);
    ReportItem &line(const QString &name, QPointF a, QPointF b, const QColor &color, double widthMm,
                     Qt::PenStyle style = Qt::SolidLine);
    ReportItem &barcode(const QString &name, QRectF r, const QString &digits, double moduleMm,
                        int rotation = 0);
    ReportItem &image(const QString &name, QRectF r, const QImage &img);
    // The part of a laid-out rich text from docTopMm that fits in r.
    ReportItem &richText(const QString &name, QRectF r, std::shared_ptr<QTextDocument> doc, double docTopMm = 0);

private:
    ReportItem &add(ReportItem item);

    ReportPage &m_page;
    double m_top;
    std::function<double(double)> m_shift;
};
