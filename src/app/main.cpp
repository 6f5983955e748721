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
    const std::unique_ptr<TfrmMain> frmMain = StartProgram(app, TSystemPrinters(), &exitCode);
    if (!frmMain)
        return exitCode;
    frmMain->show();
    return app.exec();
}
