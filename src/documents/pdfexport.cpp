#include "documents/pdfexport.h"

#include "core/dm.h"
#include "core/report/report.h"
#include "core/report/reportpainter.h"
#include "documents/pdfprotect.h"
#include "documents/systemopen.h"
#include "ui/msgdlg.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QSaveFile>

QFileDialog *SaveDialog()
{
    if (!DM->SVD) {
        // The folder is given at construction, so the dialog never starts by listing the folder
        // some earlier session left in Qt's settings.
        auto *d = new QFileDialog(nullptr, QString(), QCoreApplication::applicationDirPath());
        d->setObjectName(QStringLiteral("SVD"));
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
    const QString proposed = ReportPdfFileName(ReportTag);
    if (!proposed.isEmpty())
        svd->selectFile(proposed);
    if (svd->exec() != QDialog::Accepted || svd->selectedFiles().isEmpty())
        return QString();
    return svd->selectedFiles().constFirst();
}

QString WriteProtectedPdf(const ReportDocument &doc, const QString &path)
{
    QByteArray plain;
    {
        QBuffer buffer(&plain);
        buffer.open(QIODevice::WriteOnly);
        if (!WriteReportPdf(doc, &buffer))
            return QStringLiteral("не вдалося сформувати документ");
    }
    QByteArray protectedPdf;
    try {
        protectedPdf = ProtectPdf(plain);
    } catch (const PdfProtectError &e) {
        return QString::fromLocal8Bit(e.what());
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(protectedPdf) != protectedPdf.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return why;
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}

bool ExportReportPdf(const ReportDocument &doc)
{
    const QString path = DM->frxPDFExport1BeginExport(doc.tag);
    if (path.isEmpty())
        return false;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const QString error = WriteProtectedPdf(doc, path);
    QGuiApplication::restoreOverrideCursor();
    if (!error.isEmpty()) {
        ErrorDlg(QStringLiteral("Не вдалося зберегти файл\r%1\r(%2)").arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    OpenWithSystem(path);
    return true;
}
