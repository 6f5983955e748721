// The two directory pickers: from the call to the window on screen, and one change of the
// focused unit in the school picker (re-filtering 12,680 schools and showing the new list).
#include "core/dm.h"
#include "core/unittreemodel.h"
#include "data/directoryview.h"
#include "data/frmaddress.h"
#include "data/frmschool.h"
#include "data/waitnotice.h"
#include "ui/cwindowthread.h"

#include "shown.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWindow>

#include <memory>

namespace {

// Also reports the mean wall time of each phase: making the window, the opening steps
// (filters, tree, lists) and showing it.
template <class Picker, class Prepare>
void openUntilShown(benchmark::State &state, Prepare prepare)
{
    qint64 made = 0, prepared = 0, shown = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        auto form = std::make_unique<Picker>();
        made += t.nsecsElapsed();
        prepare(*form);
        prepared += t.nsecsElapsed();
        untilShown(form.get());
        shown += t.nsecsElapsed();
        state.PauseTiming();
        form.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    const double n = double(state.iterations()) * 1e6;
    state.counters["make_ms"] = double(made) / n;
    state.counters["prepare_ms"] = double(prepared - made) / n;
    state.counters["show_ms"] = double(shown - prepared) / n;
}

void BM_AddressPickerOpen_Region(benchmark::State &state)
{
    openUntilShown<TfrmAddress>(state, [](TfrmAddress &f) { f.Prepare(QVariant(), "14"); });
}
BENCHMARK(BM_AddressPickerOpen_Region)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_AddressPickerOpen_Place(benchmark::State &state)
{
    openUntilShown<TfrmAddress>(state, [](TfrmAddress &f) { f.Prepare(QString("0120480401"), "01"); });
}
BENCHMARK(BM_AddressPickerOpen_Place)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SchoolPickerOpen_Kyiv(benchmark::State &state)
{
    openUntilShown<TfrmSchool>(state, [](TfrmSchool &f) { f.Prepare(QVariant(), "80", false); });
}
BENCHMARK(BM_SchoolPickerOpen_Kyiv)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Focus moves back and forth between Kyiv (every school of the city) and one of its districts,
// as a click would move it, until the new list is painted.
void BM_SchoolPickerFocusChange(benchmark::State &state)
{
    TfrmSchool form;
    form.Prepare(QVariant(), "80", false);
    untilShown(&form);
    auto *tree = form.findChild<DirectoryView *>("tlKOATUU");
    auto *units = qobject_cast<UnitTreeModel *>(tree->model());
    const Table *t = DM->mdKOATUU;
    const QModelIndex kyiv = units->indexOfRow(t->rowsWithValue("TerID", "8000000000").first());
    const QModelIndex district = units->indexOfRow(t->rowsWithValue("TerID", "8036100000").first());
    bool toDistrict = true;
    qint64 handled = 0, painted = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        tree->setCurrentIndex(toDistrict ? district : kyiv);
        handled += clock.nsecsElapsed();
        QApplication::processEvents();
        painted += clock.nsecsElapsed();
        toDistrict = !toDistrict;
    }
    // The handler (filter and list reset) and the painting of the new list, mean wall times.
    const double n = double(state.iterations()) * 1e6;
    state.counters["handler_ms"] = double(handled) / n;
    state.counters["paint_ms"] = double(painted - handled) / n;
}
BENCHMARK(BM_SchoolPickerFocusChange)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The wait notice the pickers show around every re-filter: part of each opening above.
void BM_WaitNoticeShowHide(benchmark::State &state)
{
    qint64 shown = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        WaitNotice::show(QStringLiteral("Завантаження довідника"));
        shown += t.nsecsElapsed();
        WaitNotice::hide();
    }
    state.counters["show_ms"] = double(shown) / (double(state.iterations()) * 1e6);
}
BENCHMARK(BM_WaitNoticeShowHide)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same when the operation outlasts the show delay, so the window thread makes, paints and
// then removes the X window: only the two calls on the user-interface thread are timed.
void BM_WaitNoticeAppearing(benchmark::State &state)
{
    qint64 shown = 0, hidden = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        WaitNotice::show(QStringLiteral("Завантаження довідника"));
        shown += t.nsecsElapsed();
        state.PauseTiming();
        const TCustomThreadWindow *w = DM->wtWait->Window();
        QElapsedTimer wait;
        wait.start();
        while (w && w->PaintStats().Paints == 0 && wait.elapsed() < 2000)
            QThread::usleep(200);
        state.ResumeTiming();
        t.start();
        WaitNotice::hide();
        hidden += t.nsecsElapsed();
    }
    const double n = double(state.iterations()) * 1e6;
    state.counters["show_ms"] = double(shown) / n;
    state.counters["hide_ms"] = double(hidden) / n;
}
// A fixed count: the wait for the window is paused, and a run sized by the timed part alone
// would wait for thousands of windows.
BENCHMARK(BM_WaitNoticeAppearing)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    auto *dm = new TDM;
    DM = dm;
    dm->openAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete dm;
    return 0;
}
