#include "app/application.h"
#include "app/commandline.h"
#include "app/endsignals.h"
#include "app/fonts.h"
#include "app/identity.h"
#include "app/localize.h"
#include "app/printers.h"
#include "app/startup.h"
#include "documents/dochooks.h"
#include "ui/msgdlg.h"
#include "wizard/mainform.h"

#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    // Before Qt: --help and --version need no display, and without one Qt would abort.
    if (const int code = AnswerBeforeStart(argc, argv); code >= 0)
        return code;
    TApplication app(argc, argv);
    SetProgramIdentity(app);
    TEndSignals endSignals;
    int exitCode = 0;
    try {
        RegisterProgramFonts();
        // Documents drawn in a substitute face would not match their forms: stop with a message.
        if (const QStringList missing = MissingProgramFonts(); !missing.isEmpty()) {
            RefuseForMissingFonts(missing);
            EndProgram();
            return 1;
        }
        // Likewise the dialogs of Qt's own would speak English without Qt's translation.
        if (const QString missing = MissingLibraryTranslation(); !missing.isEmpty()) {
            ErrorDlg(missing);
            EndProgram();
            return 1;
        }
        InstallDocumentHooks();
        std::unique_ptr<TfrmMain> frmMain = StartProgram(app, TSystemPrinters(), &exitCode);
        if (frmMain && !endSignals.received()) {
            frmMain->show();
            exitCode = app.exec();
            frmMain.reset();
        }
    } catch (const std::exception &e) {
        // Start-up failed outside the event loop: say so, and end through the normal way out,
        // so that whatever the program changed for its run is given back.
        std::fprintf(stderr, "tersa: %s\n", e.what());
        ErrorDlg(TApplication::failureText());
        exitCode = 1;
    }
    EndProgram();
    return endSignals.received() ? endSignals.exitCode() : exitCode;
}
