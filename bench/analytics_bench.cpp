// Analytics costs: a frame that sends events through the game's facade to both services and
// appends them to the events file at its end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/engine.h"
#include "game/services/analytics.h"
#include "packages/analytics/event_analytics.h"
#include "packages/analytics/progression_analytics.h"

namespace {

// N events a frame (progression and named in turn), both services up, a real file.
void BM_FrameSendingEvents(benchmark::State& state) {
    const auto file =
        std::filesystem::temp_directory_path() / ("cp-analytics-bench-" + std::to_string(::getpid()));
    engine::Engine e;
    auto& analytics = e.service<game::Analytics>();
    analytics.setOutput(file.string());
    e.service<analytics::ProgressionAnalytics>().initialise();
    (void)e.service<analytics::EventAnalytics>().checkAndFixDependencies();
    e.step(1.0 / 60);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            if (i % 2 == 0)
                game::Analytics::progression(e, game::ProgressionStatus::Complete, "PlayerRankComplete",
                                             "Captain");
            else
                game::Analytics::named(e, "LevelComplete", "Complete", 1);
        }
        e.step(1.0 / 60);
        // The in-memory record is for tests; it would grow without end here.
        analytics.clear();
    }
    state.SetItemsProcessed(state.iterations() * n);
    std::filesystem::remove(file);
}
BENCHMARK(BM_FrameSendingEvents)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
