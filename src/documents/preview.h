#pragma once

#include "core/report/reportdoc.h"

#include <QDialog>

#include <functional>

class QAction;
class QPrinter;
class QPrintPreviewWidget;
class TReport;

// The one modal preview of every report: the whole page at first, zoom, pages, printing through
// the print dialog (the system's default printer unless another is chosen), export to PDF,
// closing. The pages are shown as prepared; they cannot be edited.
class TfrmPreview : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPreview(ReportDocument doc, QWidget *parent = nullptr);

    const ReportDocument &document() const { return m_doc; }
    QPrintPreviewWidget *view() const { return m_view; }

    QAction *actPrint, *actZoomIn, *actZoomOut, *actWholePage, *actPageWidth;
    QAction *actFirst, *actPrior, *actNext, *actLast, *actExportPdf, *actClose;

public Q_SLOTS:
    void print();      // the print dialog, then the chosen printer
    void exportPdf();  // the save dialog, then the protected file

protected:
    void showEvent(QShowEvent *e) override;

private:
    void updatePageActions();

    ReportDocument m_doc;
    QPrinter *m_printer;
    QPrintPreviewWidget *m_view;
};

// Prints a prepared report on a printer that is already set up (page range as the printer's).
bool PrintReportDocument(const ReportDocument &doc, QPrinter &printer);

// Prepares the report anew and shows it in the modal preview; returns when the preview closes.
void ShowReport(const TReport &report);

// Running the preview without a person (tests, benchmarks): while a driver lives, every preview
// that appears is handed to its script from inside the preview's own loop, once it is shown; the
// script must close it (e.g. actClose->trigger()). Each shown preview's title is recorded.
class TPreviewDriver {
public:
    using Script = std::function<void(TfrmPreview &)>;
    explicit TPreviewDriver(Script script);
    ~TPreviewDriver();
    TPreviewDriver(const TPreviewDriver &) = delete;
    TPreviewDriver &operator=(const TPreviewDriver &) = delete;

    QStringList shown;

private:
    Script m_script;
    std::function<void(TfrmPreview &)> m_previous;
};
