// Game core costs: a headless boot to an interactive main menu, and one level build.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/wiring.h"
#include "engine/core/engine.h"
#include "engine/prefs/pref_store.h"
#include "game/core/manager.h"
#include "game/core/popup_screen.h"

namespace {

std::unique_ptr<engine::Engine> bootToMainMenu() {
    auto e = std::make_unique<engine::Engine>(engine::Engine::Config{CP_CONTENT_DIR, ""});
    app::registerEverything(*e);
    e->prefs().setInt("policy", 1);
    e->loadScene(0);
    // Launch scene, then the game scene, then the main menu's own start.
    for (int i = 0; i < 4 && !game::Manager::currentScreen.alive(); ++i) e->step(1.0 / 60);
    e->step(1.0 / 60);
    return e;
}

// From an empty engine: content loading, the launch scene, Manager's boot, the first menu frame.
void BM_BootToMainMenu(benchmark::State& state) {
    for (auto _ : state) {
        auto e = bootToMainMenu();
        if (!game::Manager::currentScreen.alive()) state.SkipWithError("no main menu");
        benchmark::DoNotOptimize(e.get());
    }
}
BENCHMARK(BM_BootToMainMenu)->Unit(benchmark::kMillisecond);

// PreLoadAssets for a ground car level (templates cached), with the frame that sweeps the old one.
void BM_PreLoadAssets(benchmark::State& state) {
    auto e = bootToMainMenu();
    e->prefs().setInt("Mode", 0);
    e->prefs().setInt("Level_Number", static_cast<int>(state.range(0)));
    game::Manager::PreLoadAssets();
    e->step(1.0 / 60);
    for (auto _ : state) {
        game::Manager::PreLoadAssets();
        e->step(1.0 / 60);
    }
}
BENCHMARK(BM_PreLoadAssets)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond);

// The first level build after boot: it also parses the city, the mission and the vehicle, which
// a boot leaves for their first use.
void BM_PreLoadAssetsFirst(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto e = bootToMainMenu();
        e->prefs().setInt("Mode", 0);
        e->prefs().setInt("Level_Number", static_cast<int>(state.range(0)));
        state.ResumeTiming();
        game::Manager::PreLoadAssets();
        e->step(1.0 / 60);
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PreLoadAssetsFirst)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace
