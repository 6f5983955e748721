#pragma once

#include "core/report/reportdoc.h"

#include <QString>

class QFileDialog;
class QWidget;

// The data module's save dialog for PDF files, created on first use: extension .pdf, filter of
// PDF files, an existing folder, no question before overwriting, starting in the program's
// folder. The same dialog serves every export, so it remembers the last name.
QFileDialog *SaveDialog();

// Writes a prepared report as a protected PDF to path: into a temporary file beside it, renamed
// into place when complete, so an existing file is replaced whole and a failure leaves nothing.
// Returns an empty text on success, otherwise the reason.
QString WriteProtectedPdf(const ReportDocument &doc, const QString &path);

// The export as the preview runs it: choose the file (TDM::frxPDFExport1BeginExport), write it,
// report a failure with ErrorDlg naming the file, open the written file in the system's viewer.
// Returns true when a file was written; a cancelled dialog writes nothing and says nothing.
bool ExportReportPdf(const ReportDocument &doc);
