// Game core costs: a headless boot to an interactive main menu, and one level build.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/wiring.h"
#include "engine/content/content.h"
#include "engine/content/template.h"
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
    for (int i = 0; i < 4 && !game::Manager::currentScreen().alive(); ++i) e->step(1.0 / 60);
    e->step(1.0 / 60);
    return e;
}

// From an empty engine: content loading, the launch scene, Manager's boot, the first menu frame.
void BM_BootToMainMenu(benchmark::State& state) {
    for (auto _ : state) {
        auto e = bootToMainMenu();
        if (!game::Manager::currentScreen().alive()) state.SkipWithError("no main menu");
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

// Parsing the city's map template (and its meshes) into a fresh content store.
void BM_ParseCityMap(benchmark::State& state) {
    std::size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto e = std::make_unique<engine::Engine>(engine::Engine::Config{CP_CONTENT_DIR, ""});
        app::registerEverything(*e);
        state.ResumeTiming();
        std::string error;
        auto t = e->content().loadTemplate("templates/city/map.json", error);
        if (!t)
            state.SkipWithError(error.c_str());
        else
            objects = t->objectCount();
        state.PauseTiming();
        t.reset();
        e.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_ParseCityMap)->Unit(benchmark::kMillisecond);

}  // namespace
