// Loading the two large directories from the compiled data, as the splash's first two stages do.
#include "core/dm.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <fstream>
#include <string>

namespace {

long residentKiB()
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

void BM_LoadSchoolsAndKOATUU(benchmark::State &state)
{
    long before = 0, after = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto *dm = new TDM;
        before = residentKiB();
        state.ResumeTiming();
        dm->openTable(dm->mdSchools);
        dm->openTable(dm->mdKOATUU);
        // The key indexes are built on first use; count them in.
        benchmark::DoNotOptimize(dm->mdKOATUU->findRow("TerID", QStringLiteral("8000000000")));
        benchmark::DoNotOptimize(dm->mdKOATUU->findRow("RCID", 1));
        benchmark::DoNotOptimize(dm->mdSchools->findRow("EOID", QString()));
        benchmark::DoNotOptimize(dm->mdSchools->findRow("TerPlace", QStringLiteral("8000000000")));
        state.PauseTiming();
        after = residentKiB();
        benchmark::DoNotOptimize(dm->mdKOATUU->rowCount());
        delete dm;
        state.ResumeTiming();
    }
    state.counters["resident_KiB"] = double(after - before);
}
BENCHMARK(BM_LoadSchoolsAndKOATUU)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
