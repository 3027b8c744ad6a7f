// The scenario runner's state line with many stored keys: it grows with the number of keys,
// not with its square.
#include <benchmark/benchmark.h>

#include <sstream>

#include "app/scenario.h"
#include "engine/core/engine.h"
#include "engine/prefs/pref_store.h"

namespace {

void BM_StateLineWithStoredKeys(benchmark::State& state) {
    engine::Engine e;
    for (int i = 0; i < state.range(0); ++i) e.prefs().setInt("Key" + std::to_string(i), i);
    std::ostringstream out;
    app::ScenarioRunner runner(e, 60, out);
    for (auto _ : state) benchmark::DoNotOptimize(runner.state().dump());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StateLineWithStoredKeys)
    ->RangeMultiplier(4)
    ->Range(1000, 64000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
