#pragma once

#include <QString>

#include <functional>

class QAbstractButton;
class QTextBrowser;
class TPrinterList;
enum class PrintJobFate;

// The print sequence of step 300: the instruction, the card and the control sheet, each shown in
// the preview and confirmed before the next; after the third "Так" the wizard goes on. Any "Ні"
// disables btnForward and stops; the applicant starts again from the instruction. Nothing here
// draws a new registration number, so every run prints the same one.
void Step300btnPrintCardClick(QAbstractButton *btnForward, const std::function<void()> &goForward);

// Why "Друк" finds no printer, for the applicant: none is installed, or the print service that
// would list them is not running.
QString NoPrinterMessage(const TPrinterList &printers);
// What the applicant is told once a document went to a printer: why it will not come out, or
// nothing when the print service took the job.
QString PrintJobMessage(PrintJobFate fate, const QString &printer, const QString &document);

// The document-set page of step 310: the stored text shown again and its placeholders replaced
// by the applicant's values, each in the placeholder's own format.
void Step310FillSheet(QTextBrowser *Step310reSheet, const QString &storedText);
// Replaces the first occurrence of Placeholder in the viewer's text; nothing when it is absent.
void Step310ReplaceText(QTextBrowser *Step310reSheet, const QString &Placeholder, const QString &Value);
