#include "documents/dochooks.h"

#include "core/dm.h"
#include "core/report/report.h"
#include "documents/preview.h"
#include "documents/printsequence.h"
#include "wizard/mainform.h"

namespace {

// An information document behind a side link: under its title, in the preview, on any step. It
// reads nothing of the wizard and leaves it as it was.
std::function<void()> showDocument(TReport *TDM::*report, const QString &title)
{
    return [report, title] {
        TReport &r = *(DM->*report);
        r.Title = title;
        ShowReport(r);
    };
}

}  // namespace

void InstallDocumentHooks()
{
    TfrmMain::Hooks &h = TfrmMain::hooks();
    h.btnDoc1 = showDocument(&TDM::rptTERSAState, QStringLiteral("Положення про ТЕРСА 2013"));
    h.btnDoc2 = showDocument(&TDM::rptSickList, QStringLiteral("Перелік захворювань"));
    h.btnDoc3 = showDocument(&TDM::rptSchoolBlank, QStringLiteral("Довідка"));
    h.printCard = [](TfrmMain &w) {
        Step300btnPrintCardClick(w.btnForward, [&w] { w.NavigateButtonClick(w.btnForward); });
    };
    h.fillStep310Sheet = [](TfrmMain &w) {
        Step310FillSheet(w.Step310reSheet, DM->mdProcess->lookup("PageTag", 310, "RTF").toString());
    };
}
