#pragma once

#include "core/report/reportdoc.h"

class QIODevice;
class QPagedPaintDevice;
class QPainter;

// Paints one page of a prepared report. The painter works in device pixels with (0, 0) at the
// paper's top-left corner; pxPerMm is the device's resolution.
void PaintReportPage(QPainter &painter, const ReportDocument &doc, int page, double pxPerMm);

// Paints every page (or pages first..last, 1-based, when given) on a paged device whose page
// is the whole paper. Returns false when the device could not be opened for painting.
bool PaintReport(QPagedPaintDevice &device, const ReportDocument &doc, int first = 0, int last = 0);

// One page as a white image of the given resolution.
QImage RenderReportPage(const ReportDocument &doc, int page, double dpi);

// The report as an unprotected PDF: A4 pages, fonts embedded, the report's title as the
// document's. Returns false when writing fails.
bool WriteReportPdf(const ReportDocument &doc, QIODevice *out);
