// Re-applying the school filter: one wildcard match per school, as the school picker does at
// each focus change. Measured next to a bare loop over the same rows that only reads the
// compared field in place.

#include "filter_bench.h"

namespace {

void BM_SchoolFilter(benchmark::State &state)
{
    TDM &d = benchDM();
    // A city of regional significance: its mask covers the city and everything under it.
    d.CurrTerMask = QStringLiteral("46101_____");
    for (auto _ : state)
        d.mdSchools->refilter();
    state.counters["listed"] = d.mdSchools->visibleCount();
}
BENCHMARK(BM_SchoolFilter)->Unit(benchmark::kMicrosecond);

void BM_SchoolFilter_BareLoop(benchmark::State &state)
{
    bareLoop(state, *benchDM().mdSchools, "TerPlace", textRead);
}
BENCHMARK(BM_SchoolFilter_BareLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

FILTER_BENCH_MAIN
