#pragma once

#include "core/report/reportdoc.h"

#include <QDialog>

#include <functional>

class QAction;
class QLabel;
class QPrinter;
class TPreviewView;
class TPrinterList;
class TReport;

// The one modal preview of every report: the whole page at first, zoom, pages, printing through
// the print dialog (the system's default printer unless another is chosen), export to PDF,
// closing. The pages are shown as prepared; they cannot be edited. A printer is made only when
// the user prints, and goes when the print is done.
class TfrmPreview : public QDialog {
    Q_OBJECT
public:
    // printers: where "Друк" learns whether there is any printer at all (the system's when
    // none is given); it must outlive the preview.
    explicit TfrmPreview(ReportDocument doc = {}, QWidget *parent = nullptr, const TPrinterList *printers = nullptr);
    ~TfrmPreview() override;

    const ReportDocument &document() const { return m_doc; }
    TPreviewView *view() const { return m_view; }
    // Shows another prepared report in this window, from its first page, under its title.
    void setDocument(ReportDocument doc);

    QAction *actPrint, *actZoomIn, *actZoomOut, *actWholePage, *actPageWidth;
    QAction *actFirst, *actPrior, *actNext, *actLast, *actExportPdf, *actClose;
    QLabel *lbPage, *lbZoom;

public Q_SLOTS:
    void print();      // the print dialog, then the chosen printer
    void exportPdf();  // the save dialog, then the protected file

public:
    // Prints on a printer set up by the print dialog; a print that cannot start, and a job the
    // print service refuses, holds or gives up, is told to the user. Returns whether the pages
    // went to the printer and are coming out.
    bool printOn(QPrinter &printer);

protected:
    void showEvent(QShowEvent *e) override;

private:
    void updatePageActions();
    void updateZoom();

    ReportDocument m_doc;
    const TPrinterList *m_printers;
    std::unique_ptr<TPrinterList> m_ownPrinters;
    TPreviewView *m_view;
};

// Prints a prepared report on a printer that is already set up (page range as the printer's).
bool PrintReportDocument(const ReportDocument &doc, QPrinter &printer);

// Prepares the report anew, checks it and shows it in the modal preview (given a preview, that
// window shows it: a sequence of documents keeps one window); returns when the preview closes
// (true), or at once after telling the user why a report that failed its check is not shown
// (false): nothing that would overprint or lose a value is printed or exported.
bool ShowReport(const TReport &report, TfrmPreview *preview = nullptr);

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
