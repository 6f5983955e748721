// The main window after the splash: making it (its pages, pictures and first step) and showing
// it until its first frame is on screen. Only the first window of a process is what a user
// meets, so each run measures it once; bench/once.sh runs it many times on a private X server.
// The directories are opened first, as the splash opens them.

#include "app/fonts.h"
#include "core/dm.h"
#include "wizard/mainform.h"

#include "shown.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    RegisterProgramFonts();
    auto *dm = new TDM;
    DM = dm;
    dm->openAll();

    QElapsedTimer t;
    t.start();
    auto frmMain = std::make_unique<TfrmMain>();
    const double madeMs = double(t.nsecsElapsed()) / 1e6;
    t.start();
    untilShown(frmMain.get());
    const double shownMs = double(t.nsecsElapsed()) / 1e6;
    std::printf("make %.2f show %.2f both %.2f\n", madeMs, shownMs, madeMs + shownMs);
    frmMain.reset();
    delete dm;
    return 0;
}
