#pragma once

#include "core/report/reportdoc.h"
#include "documents/filereplace.h"

#include <QString>

class QFileDialog;
class QWidget;

// The data module's save dialog for PDF files, created on first use: extension .pdf, filter of
// PDF files, no question before overwriting, dates as dd.MM.yyyy. A name that cannot be written
// (a missing folder, one the user may not write into, a protected file, a name too long) is
// refused with the reason while the dialog stays open. It starts in the user's documents folder
// (else the home folder) and then opens where the last export of the run was saved. The same
// dialog serves every export, so it remembers the last name.
QFileDialog *SaveDialog();

// Writes a prepared report as a protected PDF to path, whole or not at all (ReplaceFileContents):
// an existing file is replaced only by a complete one and survives every failure. Returns an
// empty text on success, otherwise the reason as a Ukrainian sentence for the user.
QString WriteProtectedPdf(const ReportDocument &doc, const QString &path, const TFileReplaceWatch &watch = {});

// The export as the preview runs it: choose the file (TDM::frxPDFExport1BeginExport), write it,
// report a failure with ErrorDlg naming the file and why, open the written file in the system's
// viewer, and tell the user where the file is when no viewer opens it. Returns true when a file
// was written; a cancelled dialog writes nothing and says nothing.
bool ExportReportPdf(const ReportDocument &doc);
