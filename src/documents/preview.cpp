/*
 * Shows a prepared report in a modal preview window and lets the user print it or export it to
 * PDF. TfrmPreview owns its ReportDocument and hands the view a pointer to it; the view's page and
 * zoom signals keep the tool bar's actions and the status labels current. Printing runs print,
 * then printOn, which refuses choices that would not print at natural size, sends the pages
 * through PrintReportDocument and, for a queued job, asks the printer list what became of it.
 * ShowReport checks and prepares a report before showing it, and TPreviewDriver installs a
 * process-wide hook that each preview calls once it has been shown.
 */
#include "documents/preview.h"

#include "app/printers.h"
#include "core/report/report.h"
#include "core/report/reportpainter.h"
#include "documents/pdfexport.h"
#include "documents/previewview.h"
#include "documents/printsequence.h"
#include "ui/msgdlg.h"
#include "ui/programwindow.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One hook shared by every preview in the process, held in a function-local static; it is empty
// unless a TPreviewDriver has set it.
std::function<void(TfrmPreview &)> &previewHook()
{
    static std::function<void(TfrmPreview &)> hook;
    return hook;
}

// Full-page mode puts the painting origin at the paper's corner rather than inside the printer's
// margins; the page size comes from the document, and the orientation is always portrait.
void setUpPrinter(QPrinter &printer, const ReportDocument &doc)
{
    printer.setDocName(doc.title);
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(doc.paperMm, QPageSize::Millimeter));
    printer.setPageOrientation(QPageLayout::Portrait);
}

// Where Qt's print dialog leaves the print service's options it sets for a job (pages per sheet,
// scaling, the printer's own options): a list of name and value pairs under this engine key.
constexpr auto kCupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// Accepts only true, yes or on, in any case; any other value, the empty one included, counts as
// off.
bool isOn(const QString &value)
{
    return value.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0
           || value.compare(QStringLiteral("yes"), Qt::CaseInsensitive) == 0
           || value.compare(QStringLiteral("on"), Qt::CaseInsensitive) == 0;
}

// What of the print dialog's choices would not print the pages at their natural size, one to a
// sheet of their own paper, in the applicant's words; empty when nothing.
QStringList notNaturalSizeChoices(QPrinter &printer, const QSizeF &paperMm)
{
    QStringList found;
    const QStringList options = printer.printEngine()->property(kCupsOptionsKey).toStringList();
    // The options arrive flat as name, value, name, value; the i + 1 bound skips a trailing name
    // that has no value. For example, number-up 2 followed by fit-to-page true yields "2 сторінки
    // на аркуші" and "зміну масштабу".
    for (int i = 0; i + 1 < options.size(); i += 2) {
        const QString &name = options[i];
        const QString &value = options[i + 1];
        if (name == QLatin1String("number-up") && value.toInt() > 1)
            found << QStringLiteral("%1 сторінки на аркуші").arg(value);
        else if ((name == QLatin1String("fit-to-page") && isOn(value))
                 || (name == QLatin1String("print-scaling") && value != QLatin1String("none") && value != QLatin1String("auto"))
                 || ((name == QLatin1String("scaling") || name == QLatin1String("natural-scaling")) && value.toInt() != 100)
                 || name == QLatin1String("ppi"))
            found << QStringLiteral("зміну масштабу");
    }
    // The pages are drawn at their natural size: on other paper the print service would shrink
    // them to fit, or cut them.
    const QSizeF chosen = printer.pageLayout().pageSize().size(QPageSize::Millimeter);
    // Each side may differ by up to 1 mm. A4 (210 × 297) against Letter (215.9 × 279.4) differs by
    // more on both sides, so it is reported.
    if (qAbs(chosen.width() - paperMm.width()) > 1 || qAbs(chosen.height() - paperMm.height()) > 1)
        found << QStringLiteral("папір іншого формату (%1, %2 × %3 мм)")
                     .arg(printer.pageLayout().pageSize().name())
                     .arg(qRound(chosen.width()))
                     .arg(qRound(chosen.height()));
    // Several scaling options add the same text, and this keeps only one of them.
    found.removeDuplicates();
    return found;
}

}  // namespace

// Without a printer list the dialog creates and owns a TSystemPrinters; m_printers then points at
// that list or at the one passed in.
TfrmPreview::TfrmPreview(ReportDocument doc, QWidget *parent, const TPrinterList *printers)
    : QDialog(parent ? parent : ProgramMainWindow()), m_doc(std::move(doc)), m_printers(printers)
{
    if (!m_printers) {
        m_ownPrinters = std::make_unique<TSystemPrinters>();
        m_printers = m_ownPrinters.get();
    }
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(m_doc.title);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);

    m_view = new TPreviewView(this);
    m_view->setObjectName(QStringLiteral("view"));
    connect(m_view, &TPreviewView::currentPageChanged, this, &TfrmPreview::updatePageActions);
    connect(m_view, &TPreviewView::zoomChanged, this, &TfrmPreview::updateZoom);

    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("toolBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Creates a tool-bar action with an object name, gives it a shortcut only when the key
    // sequence is not empty, and connects it to the slot or lambda.
    auto add = [&](QAction *&a, const char *name, const QString &text, const QKeySequence &key, auto slot) {
        a = bar->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
    };
    add(actPrint, "actPrint", QStringLiteral("Друк"), QKeySequence::Print, &TfrmPreview::print);
    // The export list: one export, to PDF.
    auto *exportMenu = new QMenu(this);
    actExportPdf = exportMenu->addAction(QStringLiteral("Файл PDF…"));
    actExportPdf->setObjectName(QStringLiteral("actExportPdf"));
    // Reachable from the keyboard without opening the list.
    actExportPdf->setShortcut(QKeySequence::Save);
    addAction(actExportPdf);
    connect(actExportPdf, &QAction::triggered, this, &TfrmPreview::exportPdf);
    auto *exportButton = new QToolButton(bar);
    exportButton->setObjectName(QStringLiteral("btnExport"));
    exportButton->setText(QStringLiteral("Експорт"));
    exportButton->setPopupMode(QToolButton::InstantPopup);
    exportButton->setMenu(exportMenu);
    bar->addWidget(exportButton);
    bar->addSeparator();
    add(actZoomIn, "actZoomIn", QStringLiteral("Збільшити"), QKeySequence::ZoomIn, [this] { m_view->zoomIn(); });
    add(actZoomOut, "actZoomOut", QStringLiteral("Зменшити"), QKeySequence::ZoomOut, [this] { m_view->zoomOut(); });
    add(actWholePage, "actWholePage", QStringLiteral("Уся сторінка"), {},
        [this] { m_view->setZoomMode(TPreviewView::FitInView); });
    add(actPageWidth, "actPageWidth", QStringLiteral("За шириною"), {},
        [this] { m_view->setZoomMode(TPreviewView::FitToWidth); });
    bar->addSeparator();
    // Pages are numbered from 1 to pageCount; updatePageActions disables these actions at the
    // ends.
    add(actFirst, "actFirst", QStringLiteral("Перша"), QKeySequence(Qt::Key_Home), [this] { m_view->setCurrentPage(1); });
    add(actPrior, "actPrior", QStringLiteral("Попередня"), QKeySequence(Qt::Key_PageUp),
        [this] { m_view->setCurrentPage(m_view->currentPage() - 1); });
    add(actNext, "actNext", QStringLiteral("Наступна"), QKeySequence(Qt::Key_PageDown),
        [this] { m_view->setCurrentPage(m_view->currentPage() + 1); });
    add(actLast, "actLast", QStringLiteral("Остання"), QKeySequence(Qt::Key_End),
        [this] { m_view->setCurrentPage(m_view->pageCount()); });
    bar->addSeparator();
    add(actClose, "actClose", QStringLiteral("Закрити"), QKeySequence(Qt::Key_Escape), [this] { reject(); });

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("statusBar"));
    status->setSizeGripEnabled(false);
    lbPage = new QLabel(status);
    lbPage->setObjectName(QStringLiteral("lbPage"));
    lbZoom = new QLabel(status);
    lbZoom->setObjectName(QStringLiteral("lbZoom"));
    status->addWidget(lbPage);
    status->addWidget(lbZoom);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_view, 1);
    layout->addWidget(status);

    // Wide enough for the whole tool bar, tall enough for a page at a readable size.
    QSize size(std::max(bar->sizeHint().width(), 900), 1000);
    // The size is capped at the primary screen's free area, so the window never opens larger than
    // the screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    resize(size);
    // This runs after the labels exist, because updatePageActions and updateZoom write to lbPage
    // and lbZoom.
    m_view->setDocument(&m_doc);
    updatePageActions();
    updateZoom();
    m_view->setFocus();
}

TfrmPreview::~TfrmPreview() = default;

void TfrmPreview::setDocument(ReportDocument doc)
{
    // The view is detached before m_doc is overwritten, so it never paints from a document being
    // replaced; each new document opens at whole-page zoom.
    m_view->setDocument(nullptr);
    m_doc = std::move(doc);
    setWindowTitle(m_doc.title);
    m_view->setZoomMode(TPreviewView::FitInView);
    m_view->setDocument(&m_doc);
    updatePageActions();
    updateZoom();
}

void TfrmPreview::updatePageActions()
{
    const int page = m_view->currentPage(), count = m_view->pageCount();
    actFirst->setEnabled(page > 1);
    actPrior->setEnabled(page > 1);
    actNext->setEnabled(page < count);
    actLast->setEnabled(page < count);
    // For example, the second of five pages reads "Сторінка 2 з 5".
    lbPage->setText(QStringLiteral("Сторінка %1 з %2").arg(page).arg(count));
}

void TfrmPreview::updateZoom()
{
    // A zoom factor of 1.25 reads "Масштаб 125 %".
    lbZoom->setText(QStringLiteral("Масштаб %1 %").arg(qRound(m_view->zoomFactor() * 100)));
}

void TfrmPreview::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The hook is checked at the show and again when the zero-delay call runs, because the driver
    // may be gone by then. That call runs from the event loop after the show event has returned.
    if (previewHook())
        QTimer::singleShot(0, this, [this] {
            if (previewHook())
                previewHook()(*this);
        });
}

void TfrmPreview::print()
{
    // With no printer at all, the user gets the printer list's message and the print dialog never
    // opens.
    if (m_printers->printerNames().isEmpty()) {
        ErrorDlg(NoPrinterMessage(*m_printers));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer, m_doc);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Друк"));
    // The page range offered is 1 to the page count, and printing to a file is switched off.
    dialog.setMinMax(1, int(m_doc.pages.size()));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (dialog.exec() == QDialog::Accepted)
        printOn(printer);
}

bool TfrmPreview::printOn(QPrinter &printer)
{
    // The centre scans the card at its natural size: a print shrunk, several pages to a sheet or
    // on other paper is refused before anything reaches the printer.
    const QStringList notNatural = notNaturalSizeChoices(printer, m_doc.paperMm);
    if (!notNatural.isEmpty()) {
        ErrorDlg(QStringLiteral("Документ «%1» треба друкувати в натуральну величину: по одній сторінці на "
                                "аркуші формату %2, без зміни масштабу. У вікні друку вибрано: %3.\rЗмініть "
                                "ці параметри й надрукуйте документ знову.")
                     .arg(m_doc.title, QPageSize(m_doc.paperMm, QPageSize::Millimeter).name(),
                          notNatural.join(QStringLiteral(", "))));
        return false;
    }
    // A job for the print service is followed there after the send: a queue that refuses or
    // holds it leaves the applicant waiting at the printer for a card that never comes.
    const bool queued = printer.outputFormat() == QPrinter::NativeFormat && printer.outputFileName().isEmpty()
                        && !printer.printerName().isEmpty();
    // The last job id is read before the send, so jobFate can tell the new job from older ones.
    // Output to a file or to an unnamed printer is not followed.
    const int lastJob = queued ? m_printers->lastJobId(printer.printerName()) : 0;
    // A failed paint or a printer left in an error state gets the generic message; a successful
    // send can still fail when the queue refuses or holds the job.
    if (PrintReportDocument(m_doc, printer) && printer.printerState() != QPrinter::Error) {
        const QString trouble =
            queued ? PrintJobMessage(m_printers->jobFate(printer.printerName(), printer.docName(), lastJob),
                                     printer.printerName(), m_doc.title)
                   : QString();
        if (trouble.isEmpty())
            return true;
        ErrorDlg(trouble);
        return false;
    }
    ErrorDlg(QStringLiteral("Не вдалося надрукувати документ «%1» на принтері «%2».\rПеревірте, чи "
                            "принтер увімкнено й під'єднано, і спробуйте ще раз.")
                 .arg(m_doc.title, printer.printerName()));
    return false;
}

void TfrmPreview::exportPdf()
{
    ExportReportPdf(m_doc);
}

bool PrintReportDocument(const ReportDocument &doc, QPrinter &printer)
{
    // first and last stay 0 unless the user chose a page range in the dialog.
    int first = 0, last = 0;
    if (printer.printRange() == QPrinter::PageRange) {
        first = printer.fromPage();
        last = printer.toPage();
    }
    return PaintReport(printer, doc, first, last);
}

bool ShowReport(const TReport &report, TfrmPreview *preview)
{
    ReportDocument doc;
    // An empty refusal means the document was prepared; otherwise the reason is shown and nothing
    // opens.
    const QString refusal = report.prepareChecked(doc);
    if (!refusal.isEmpty()) {
        ErrorDlg(refusal);
        return false;
    }
    // A preview that is passed in is reused with the new document; otherwise a local dialog runs
    // modally and is destroyed on return. Either way the result is true however the window is
    // closed.
    if (preview) {
        preview->setDocument(std::move(doc));
        preview->exec();
        return true;
    }
    TfrmPreview own(std::move(doc));
    own.exec();
    return true;
}

TPreviewDriver::TPreviewDriver(Script script) : m_script(std::move(script))
{
    // The previous hook is kept so that drivers can nest. Each shown preview's title is added to
    // shown before the script runs on it.
    m_previous = std::exchange(previewHook(), [this](TfrmPreview &p) {
        shown << p.windowTitle();
        m_script(p);
    });
}

TPreviewDriver::~TPreviewDriver()
{
    // Puts back whatever hook was in place before this driver, possibly an empty one.
    previewHook() = std::move(m_previous);
}
