#pragma once

#include "core/report/reportdoc.h"

#include <QFont>

class QPaintDevice;

// Reports are laid out (word wrap, line heights, rich-text flow) once, at one reference
// resolution, so that the preview, the printer and the PDF break lines at the same places.
constexpr double kLayoutDpi = 1200;
constexpr double kLayoutPxPerMm = kLayoutDpi / kMmPerInch;

// How far a text may reach past its box before it counts as not fitting: a line's height
// includes the space above capitals with accents and below descenders, which ink rarely fills.
constexpr double kFitToleranceMm = 0.4;
// Widths are exact: only rounding is forgiven.
constexpr double kWidthToleranceMm = 0.05;

// A device of the reference resolution to measure on (lives for the whole run).
QPaintDevice *LayoutDevice();

// The Qt font of a report font, for any device (sizes in points, spacing scaled by Qt).
QFont MakeQFont(const ReportFont &font);

// Height of one line of the font, in mm.
double LineHeightMm(const ReportFont &font);
// Advance width of a one-line text, in mm.
double TextWidthMm(const QString &text, const ReportFont &font);
// Splits a text into the lines it takes within widthMm: at its line breaks (CR, LF or CR LF),
// then at word boundaries. An empty text is one empty line.
QStringList WrapText(const QString &text, const ReportFont &font, double widthMm);
