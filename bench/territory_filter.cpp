// Re-applying the territorial filter, as the two pickers do: the region view of the largest
// region, and the school view with the unit tree rebuilt. Each is measured next to a bare
// loop over the same rows that only reads the compared field in place.

#include "core/unittreemodel.h"

#include "filter_bench.h"

namespace {

// The region with the most units.
QString largestRegion()
{
    const Table &t = *benchDM().mdKOATUU;
    QHash<QString, int> count;
    for (int r = 0; r < t.rowCount(); ++r)
        ++count[t.raw(r, "RegID").toString()];
    QString best;
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        if (best.isEmpty() || it.value() > count.value(best))
            best = it.key();
    return best;
}

void BM_RegionView(benchmark::State &state)
{
    TDM &d = benchDM();
    d.TerFilterMode = 0;
    d.CurrRegID = largestRegion();
    for (auto _ : state)
        d.mdKOATUU->refilter();
    state.counters["accepted"] = d.mdKOATUU->visibleCount();
}
BENCHMARK(BM_RegionView)->Unit(benchmark::kMicrosecond);

void BM_RegionView_BareLoop(benchmark::State &state)
{
    bareLoop(state, *benchDM().mdKOATUU, "RegID", textRead);
}
BENCHMARK(BM_RegionView_BareLoop)->Unit(benchmark::kMicrosecond);

void BM_SchoolViewWithTree(benchmark::State &state)
{
    TDM &d = benchDM();
    UnitTreeModel tree(d.mdKOATUU);
    d.TerFilterMode = 1;
    for (auto _ : state)
        d.mdKOATUU->refilter();
    state.counters["accepted"] = d.mdKOATUU->visibleCount();
    state.counters["roots"] = tree.rowCount();
}
BENCHMARK(BM_SchoolViewWithTree)->Unit(benchmark::kMicrosecond);

void BM_SchoolViewWithTree_BareLoop(benchmark::State &state)
{
    bareLoop(state, *benchDM().mdKOATUU, "TerType", intValue);
}
BENCHMARK(BM_SchoolViewWithTree_BareLoop)->Unit(benchmark::kMicrosecond);

// What a picker pays when it attaches the tree again after holding it.
void BM_TreeReattach(benchmark::State &state)
{
    TDM &d = benchDM();
    UnitTreeModel tree(d.mdKOATUU);
    d.TerFilterMode = 1;
    d.mdKOATUU->refilter();
    for (auto _ : state) {
        tree.setAttached(false);
        tree.setAttached(true);
    }
}
BENCHMARK(BM_TreeReattach)->Unit(benchmark::kMicrosecond);

}  // namespace

FILTER_BENCH_MAIN
