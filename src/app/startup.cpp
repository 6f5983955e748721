#include "app/startup.h"

#include "app/appsettings.h"
#include "app/printers.h"
#include "app/startform.h"
#include "core/dm.h"
#include "core/startrules.h"
#include "ui/msgdlg.h"
#include "wizard/mainform.h"

#include <QApplication>
#include <QPointer>

#include <exception>

namespace {
QPointer<QObject> &runSettingsFolder()
{
    static QPointer<QObject> folder;
    return folder;
}
}  // namespace

bool PrinterCheck(const TPrinterList &printers)
{
    if (!NoPrinterInstalled(printers.printerNames()))
        return true;
    // Without the print service no printer is listed, installed or not: that is said apart.
    if (!printers.serviceRunning())
        return ConfirmDlg(QStringLiteral("Служба друку на вашому робочому місці не працює, тому жоден принтер "
                                         "недоступний!\rПродовжувати, незважаючи на це?"));
    return ConfirmDlg(QStringLiteral(
        "На вашому робочому місці не встановлено жодного принтера!\rПродовжувати, незважаючи на це?"));
}

void EndProgram()
{
    delete DM;
    DM = nullptr;
    delete runSettingsFolder();
}

std::unique_ptr<TfrmMain> StartProgram(QApplication &app, const TPrinterList &printers, int *exitCode,
                                       const TfrmStart::StageHook &onStage)
{
    auto leave = [&](int code) {
        if (exitCode)
            *exitCode = code;
        return std::unique_ptr<TfrmMain>();
    };
    SetApplicationHints(app);
    runSettingsFolder() = KeepToolkitSettingsForThisRun(&app);
    if (!DM)
        DM = new TDM(&app);
    SetProgramDateFormats(app);
    if (!PrinterCheck(printers))
        return leave(0);
    // The main window is made while the splash waits out its last stage, once everything it
    // reads is loaded, so that when the splash goes it only has to be shown.
    std::unique_ptr<TfrmMain> frmMain;
    std::exception_ptr failed;
    const auto stages = [&](TfrmStart &splash, int stage) {
        if (stage == TfrmStart::StageCount - 1) {
            try {
                frmMain = std::make_unique<TfrmMain>();
            } catch (...) {
                failed = std::current_exception();  // told once the splash has gone
            }
        }
        if (onStage)
            onStage(splash, stage);
    };
    if (!TfrmStart::Appear(stages))
        return leave(1);
    if (failed)
        std::rethrow_exception(failed);
    if (exitCode)
        *exitCode = 0;
    return frmMain ? std::move(frmMain) : std::make_unique<TfrmMain>();
}
