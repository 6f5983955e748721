#pragma once

#include "core/report/reportdoc.h"

#include <QVector>

#include <memory>

class QPainter;
class QTextDocument;

// Rich text is laid out at the resolution its pages were written for (96 dots per inch), so that
// the pixel lengths of its style sheets (indents, margins) keep their size on paper.
constexpr double kRichTextPxPerMm = 96 / kMmPerInch;

// A rich text (Qt's HTML subset) laid out for a width in mm.
std::shared_ptr<QTextDocument> LayoutRichText(const QString &html, double widthMm);
// Height of a laid-out rich text, in mm.
double RichTextHeightMm(const QTextDocument &doc);
// Where each page's share of the text begins (mm from the text's top) when it flows through
// boxes heightMm high; a page breaks between lines, never through one, and above a table row
// rather than inside it when the row fits on a page. The first is always 0.
QVector<double> PaginateRichText(const QTextDocument &doc, double heightMm);

// Draws the lines of a laid-out rich text whose baselines lie in [topPx, topPx + heightPx)
// (document pixels), with the painter's origin at the document's top-left corner and its clip
// set by the caller. Lines outside the slice are not drawn at all, even clipped: on a PDF page
// clipped text would still be there for search, copying and text extraction. Table borders and
// other shapes are drawn whole and left to the clip.
void DrawRichTextSlice(QPainter &painter, const QTextDocument &doc, double topPx, double heightPx);

// Replaces every placeholder of the list in one pass from the start of the document, each
// occurrence by its value in the placeholder's own character format. A value is never searched
// again, so a value that contains a placeholder's text is printed as it stands. Where two
// placeholders begin at one place the longer one is taken. Returns the number replaced.
int ReplacePlaceholders(QTextDocument &doc, const QVector<QPair<QString, QString>> &values);

// Multiplies every character size of a laid-out rich text by factor (its layout follows).
void ScaleRichTextFonts(QTextDocument &doc, double factor);

// Replaces the first occurrence of placeholder, searching from the start of the document, by
// value in the placeholder's own character format. Returns false (and changes nothing) when the
// placeholder does not occur.
bool ReplacePlaceholder(QTextDocument &doc, const QString &placeholder, const QString &value);
