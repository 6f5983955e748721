// Loading the two large directories from the compiled data, as the splash's first two stages do.
#include "core/dm.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <malloc.h>

namespace {

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

void loadBoth(TDM &dm)
{
    dm.openTable(dm.mdSchools);
    dm.openTable(dm.mdKOATUU);
}

// The key indexes are built on the first lookup after loading.
void useKeyIndexes(TDM &dm)
{
    benchmark::DoNotOptimize(dm.mdKOATUU->findRow("TerID", QStringLiteral("8000000000")));
    benchmark::DoNotOptimize(dm.mdKOATUU->findRow("RCID", 1));
    benchmark::DoNotOptimize(dm.mdSchools->findRow("EOID", QString()));
    benchmark::DoNotOptimize(dm.mdSchools->findRow("TerPlace", QStringLiteral("8000000000")));
}

void run(benchmark::State &state, bool withIndexes)
{
    size_t held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto *dm = new TDM;
        const size_t before = heapInUse();
        state.ResumeTiming();
        loadBoth(*dm);
        if (withIndexes)
            useKeyIndexes(*dm);
        state.PauseTiming();
        held = heapInUse() - before;
        benchmark::DoNotOptimize(dm->mdKOATUU->rowCount());
        delete dm;
        state.ResumeTiming();
    }
    // Heap the loaded tables keep; the compiled text itself stays in the program's read-only data.
    state.counters["heap_MiB"] = double(held) / (1024.0 * 1024.0);
    state.counters["text_MiB"] =
        double((compiledTableText(QStringLiteral(":/data/tables/koatuu.u16")).size()
                + compiledTableText(QStringLiteral(":/data/tables/schools.u16")).size()) * 2)
        / (1024.0 * 1024.0);
}

void BM_LoadSchoolsAndKOATUU(benchmark::State &state) { run(state, false); }
void BM_LoadSchoolsAndKOATUUWithKeyIndexes(benchmark::State &state) { run(state, true); }
BENCHMARK(BM_LoadSchoolsAndKOATUU)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadSchoolsAndKOATUUWithKeyIndexes)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
