#include "documents/pdfexport.h"

#include "core/dm.h"
#include "core/report/report.h"
#include "core/report/reportpainter.h"
#include "documents/filereplace.h"
#include "documents/pdfprotect.h"
#include "documents/systemopen.h"
#include "ui/msgdlg.h"
#include "ui/programwindow.h"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QSplitter>
#include <QStandardPaths>
#include <QTreeView>
#include <QIdentityProxyModel>

namespace {

// The dates of the file list as the program writes every date, whatever the system's locale.
class TProgramDates : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::DisplayRole && index.column() == kModifiedColumn)
            if (const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel()))
                return files->lastModified(mapToSource(index)).toString(QStringLiteral("dd.MM.yyyy HH:mm"));
        return QIdentityProxyModel::data(index, role);
    }

private:
    static constexpr int kModifiedColumn = 3;
};

// Where the dialog first opens: the user's documents folder (as the desktop names it), else the
// home folder. The program's own folder is the system's and takes no file of an ordinary user.
QString startFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// A name that cannot be written is refused while the dialog is still open, with the reason, so
// the user can pick another folder or name instead of learning it after the export.
class TSaveDialog : public QFileDialog {
public:
    TSaveDialog() : QFileDialog(nullptr, QString(), startFolder()) {}

    // Each export opens in the folder the last one of this run saved into (while it is there),
    // with the proposed name, or the name the dialog last held when there is none.
    void prepare(const QString &proposed)
    {
        const QString name = proposed.isEmpty() ? QFileInfo(selectedFiles().value(0)).fileName() : proposed;
        setDirectory(!m_lastFolder.isEmpty() && QFileInfo(m_lastFolder).isDir() ? m_lastFolder : startFolder());
        selectFile(name);
    }

    void accept() override
    {
        const QStringList files = selectedFiles();
        if (!files.isEmpty() && !QFileInfo(files.constFirst()).isDir()) {
            if (const TFileReplaceResult r = CheckFileReplaceable(files.constFirst()); !r) {
                ErrorDlg(FileReplaceReason(r, files.constFirst(), -1));
                return;
            }
        }
        QFileDialog::accept();
        if (result() == QDialog::Accepted && !files.isEmpty())
            m_lastFolder = QFileInfo(files.constFirst()).absolutePath();
    }

protected:
    // After Qt has laid the dialog out for showing: room for a whole date and time, and for the
    // places' names beside the list.
    void showEvent(QShowEvent *e) override
    {
        QFileDialog::showEvent(e);
        if (auto *list = findChild<QTreeView *>(QStringLiteral("treeView")))
            list->header()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
        if (m_sized)
            return;
        m_sized = true;
        if (auto *split = findChild<QSplitter *>(QStringLiteral("splitter")))
            split->setSizes({170, 590});
        resize(std::max(width(), 780), std::max(height(), 460));
    }

private:
    bool m_sized = false;
    QString m_lastFolder;  // of the last file saved in this run
};

}  // namespace

QFileDialog *SaveDialog()
{
    if (!DM->SVD) {
        // The folder is given at construction, so the dialog never starts by listing the folder
        // some earlier session left in Qt's settings.
        auto *d = new TSaveDialog;
        d->setObjectName(QStringLiteral("SVD"));
        // Qt's own dialog on every desktop: its texts are translated with the program's and its
        // dates and folder check are the program's.
        d->setOption(QFileDialog::DontUseNativeDialog, true);
        d->setProxyModel(new TProgramDates(d));
        d->setAcceptMode(QFileDialog::AcceptSave);
        d->setFileMode(QFileDialog::AnyFile);
        d->setDefaultSuffix(QStringLiteral("pdf"));
        d->setNameFilter(QStringLiteral("Файли PDF (*.pdf)"));
        d->setOption(QFileDialog::DontConfirmOverwrite, true);
        d->setSizeGripEnabled(true);
        DM->SVD = d;
        // The dialog is a widget and cannot be a child of the data module; it goes with it.
        QObject::connect(DM, &QObject::destroyed, d, [d] { delete d; });
    }
    return DM->SVD;
}

QString TDM::frxPDFExport1BeginExport(int ReportTag)
{
    QFileDialog *svd = SaveDialog();
    static_cast<TSaveDialog *>(svd)->prepare(ReportPdfFileName(ReportTag));
    // Over the main window while it shows; the dialog itself lives with the data module, which
    // outlives every window.
    const Qt::WindowFlags flags = svd->windowFlags();
    svd->setParent(ProgramMainWindow(), flags);
    const struct Unparent {
        QFileDialog *d;
        Qt::WindowFlags f;
        ~Unparent() { d->setParent(nullptr, f); }
    } unparent{svd, flags};
    if (svd->exec() != QDialog::Accepted || svd->selectedFiles().isEmpty())
        return QString();
    return svd->selectedFiles().constFirst();
}

QString WriteProtectedPdf(const ReportDocument &doc, const QString &path, const TFileReplaceWatch &watch)
{
    QByteArray plain;
    {
        QBuffer buffer(&plain);
        buffer.open(QIODevice::WriteOnly);
        if (!WriteReportPdf(doc, &buffer))
            return QStringLiteral("Не вдалося сформувати документ.");
    }
    QByteArray protectedPdf;
    try {
        protectedPdf = ProtectPdf(plain);
    } catch (const PdfProtectError &) {
        return QStringLiteral("Не вдалося захистити документ від змін.");
    }
    return FileReplaceReason(ReplaceFileContents(path, protectedPdf, watch), path, protectedPdf.size());
}

namespace {
// What the user is told when the saved file could not be shown.
QString viewerFailedMessage(const QString &shownPath, const DesktopOpenFailure &failure)
{
    QString why;
    switch (failure.kind) {
    case DesktopOpenFailure::NoOpener:
    case DesktopOpenFailure::NoHandler:
        why = QStringLiteral("на комп'ютері не знайдено програми для перегляду файлів PDF");
        break;
    case DesktopOpenFailure::Failed:
        why = failure.exitCode > 0
                  ? QStringLiteral("програма для перегляду файлів PDF завершилася з помилкою (код %1)").arg(failure.exitCode)
                  : QStringLiteral("програма для перегляду файлів PDF завершилася аварійно");
        break;
    }
    return QStringLiteral("Файл збережено:\r%1\rВідкрити його не вдалося: %2. Відкрийте файл іншою програмою або на "
                          "іншому комп'ютері.")
        .arg(shownPath, why);
}

}  // namespace

bool ExportReportPdf(const ReportDocument &doc)
{
    const QString path = DM->frxPDFExport1BeginExport(doc.tag);
    if (path.isEmpty())
        return false;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const QString error = WriteProtectedPdf(doc, path);
    QGuiApplication::restoreOverrideCursor();
    const QString shown = QDir::toNativeSeparators(path);
    if (!error.isEmpty()) {
        QString text = QStringLiteral("Не вдалося зберегти файл\r%1\r%2").arg(shown, error);
        if (QFileInfo(path).isFile())
            text += QStringLiteral("\rФайл, що вже мав цю назву, залишився без змін.");
        ErrorDlg(text);
        return false;
    }
    OpenWithSystem(path, [shown](const DesktopOpenFailure &f) { WarningDlg(viewerFailedMessage(shown, f)); });
    return true;
}
