// The confetti of the congratulations screen: one simulation step of a burst, and one frame of
// the screen with its three bursts in the air (update, layout, draw lists), headless.
#include <benchmark/benchmark.h>

#include "app/wiring.h"
#include "engine/core/engine.h"
#include "engine/render/particles.h"
#include "engine/ui/particle_emitter.h"
#include "game/core/manager.h"
#include "game/screens/congratulations_handler.h"

namespace {

void BM_ParticleStep(benchmark::State& state) {
    engine::ParticleSettings s;
    s.burstCount = static_cast<int>(state.range(0));
    s.lifetime = 1e6f;  // all stay in the air
    engine::ParticleSim sim;
    sim.burst(s, engine::Vec3(0.f));
    for (auto _ : state) {
        sim.step(s, 1.f / 60.f);
        benchmark::DoNotOptimize(sim.particles().data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParticleStep)->Arg(370)->Arg(5000);

void BM_CongratulationsFrame(benchmark::State& state) {
    engine::Engine e({CP_CONTENT_DIR, {}});
    app::registerEverything(e);
    e.loadScene(1);
    for (int f = 0; f < 2; ++f) e.step(1.0 / 60.0);
    game::Manager::StartCongratulationScreen();
    e.step(1.0 / 60.0);
    auto* screen = e.findObjectOfType<game::CongratulationsHandler>();
    const auto bursts = e.findObjectsOfType<engine::ParticleEmitter>();
    if (!screen || bursts.empty()) {
        state.SkipWithError("no congratulations screen with confetti");
        return;
    }
    screen->stopAllRoutines();  // stay on the screen; a fresh burst every three seconds
    std::size_t alive = 0, frames = 0;
    for (auto _ : state) {
        if (++frames % 180 == 0) {
            state.PauseTiming();
            for (auto* fx : bursts) fx->Burst();
            state.ResumeTiming();
        }
        e.step(1.0 / 60.0);
        for (auto* fx : bursts) alive += fx->simulation().alive();
    }
    state.counters["particles"] =
        static_cast<double>(alive) / static_cast<double>(std::max<std::size_t>(frames, 1));
}
BENCHMARK(BM_CongratulationsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
