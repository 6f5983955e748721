#include "app/fonts.h"
#include "app/printers.h"
#include "app/startup.h"
#include "documents/dochooks.h"
#include "wizard/mainform.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    RegisterProgramFonts();
    InstallDocumentHooks();
    int exitCode = 0;
    std::unique_ptr<TfrmMain> frmMain = StartProgram(app, TSystemPrinters(), &exitCode);
    if (frmMain) {
        frmMain->show();
        exitCode = app.exec();
        frmMain.reset();
    }
    EndProgram();
    return exitCode;
}
