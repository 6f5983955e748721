#pragma once

#include "core/report/reportdoc.h"

#include <QVector>

// What a prepared report is checked for before it is shown, printed or exported: every text in
// its box at the size chosen, every element on the printable area, no text over another text, a
// barcode, a mark or a photograph frame, every barcode drawable and every rich text shown whole.
// A report that fails is not shown: the user is told why instead of getting a card the regional
// centre cannot read.

// Where a text puts ink: one rectangle a line, around the outlines of its glyphs where the painter
// draws them. In mm on the printable area.
struct InkBox {
    int page = 0;
    int item = 0;  // index into the page's items
    QRectF mm;
};
QVector<InkBox> TextInk(const ReportItem &item);

struct ReportProblem {
    int page = 0;
    QString item;     // the item's name
    QString text;     // the value concerned (a text, a barcode's digits)
    QString message;  // Ukrainian, one clause
};
QVector<ReportProblem> ReportProblems(const ReportDocument &doc);

// One Ukrainian sentence for the first problem, or an empty text for a sound report.
QString ReportRefusal(const ReportDocument &doc);
