// The first school picker of a run, from the call to its first frame on screen, next to a bare
// dialog of the same size shown in the same process. A first opening cannot be repeated inside
// one process, so each run of this program measures it once; bench/once.sh runs it many
// times on a private X server and gives min/median/max.
//
// As the program does: the directories are opened as the splash opens them, then (unless
// --cold) what the splash prepares in its idle time for the pickers; both windows open over the
// main window.

#include "app/fonts.h"
#include "core/dm.h"
#include "data/directorypicker.h"
#include "data/frmschool.h"
#include "wizard/mainform.h"

#include "shown.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QWindow>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

double msSince(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

}  // namespace

int main(int argc, char **argv)
{
    const bool cold = argc > 1 && std::strcmp(argv[1], "--cold") == 0;
    QApplication app(argc, argv);
    RegisterProgramFonts();
    auto *dm = new TDM;
    DM = dm;
    dm->openAll();
    if (!cold)
        PrepareDirectoryPickers();

    // A picker opens over the main window, which has paid the platform's first-window costs.
    auto frmMain = std::make_unique<TfrmMain>();
    untilShown(frmMain.get());
    const QSize size(833, 515);
    QElapsedTimer t;
    t.start();
    {
        QDialog bare;
        bare.setFixedSize(size);
        untilShown(&bare);
    }
    const double bareMs = msSince(t);

    double madeMs, preparedMs;
    t.start();
    {
        TfrmSchool form;
        madeMs = msSince(t);
        form.Prepare(QVariant(), "80", false);
        preparedMs = msSince(t);
        untilShown(&form);
    }
    const double pickerMs = msSince(t);
    std::printf("bare_ms %.2f picker_ms %.2f made_ms %.2f prepared_ms %.2f\n", bareMs, pickerMs, madeMs,
                preparedMs);
    frmMain.reset();
    delete dm;
    return 0;
}
