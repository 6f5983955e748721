#include "documents/dochooks.h"

#include "core/dm.h"
#include "documents/printsequence.h"
#include "wizard/mainform.h"

void InstallDocumentHooks()
{
    TfrmMain::Hooks &h = TfrmMain::hooks();
    h.printCard = [](TfrmMain &w) {
        Step300btnPrintCardClick(w.btnForward, [&w] { w.NavigateButtonClick(w.btnForward); });
    };
    h.fillStep310Sheet = [](TfrmMain &w) {
        Step310FillSheet(w.Step310reSheet, DM->mdProcess->lookup("PageTag", 310, "RTF").toString());
    };
}
