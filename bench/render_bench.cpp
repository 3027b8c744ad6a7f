// Building one frame's draw data (culling, visibility flags, instance groups) for a city block
// of boxes seen by a chase camera and a minimap camera.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/render/render_scene.h"

using namespace engine;

namespace {

// The engine is declared first because scene and root are references obtained from it; members
// initialise in this order and the engine is destroyed last.
struct BoxCity {
    Engine engine;
    RenderScene& scene = engine.service<RenderScene>();
    GameObject& root = engine.createObject("City");

    explicit BoxCity(int boxes, bool markStatic) {
        auto& main = engine.createObject("Main");
        main.transform().setPosition(Vec3(0, 20, -60));
        main.transform().setEulerAngles(Vec3(15, 0, 0));
        main.addComponent<Camera>().setDepth(0);
        auto& map = engine.createObject("Minimap");
        map.transform().setPosition(Vec3(0, 200, 0));
        map.transform().setEulerAngles(Vec3(90, 0, 0));
        auto& mc = map.addComponent<Camera>();
        mc.setOrthographic(true);
        mc.setOrthographicSize(120);
        mc.setTargetTexture("minimap");
        mc.setDepth(1);
        engine.createObject("Sun").addComponent<Light>();
        const Color colours[] = {{0.6f, 0.6f, 0.6f, 1}, {0.8f, 0.7f, 0.5f, 1}, {0.3f, 0.3f, 0.35f, 1}};
        for (int i = 0; i < boxes; ++i) {
            auto& o = engine.createObject("Box", &root);
            // Rows of 50 boxes, 6 units apart; i / 50 is integer division. Box 123 is column 23 of
            // row 2, so x = -12 and z = -108. With 2000 boxes the grid runs from -150 to 144 in x
            // and from -120 to 114 in z.
            o.transform().setLocalPosition(Vec3(i % 50 * 6 - 150, 0, i / 50 * 6 - 120));
            o.transform().setLocalScale(Vec3(4, 3 + i % 7, 4));
            o.setStatic(markStatic);
            o.addComponent<MeshRenderer>().setColour(colours[i % 3]);
        }
        if (markStatic) StaticBatchRoot::combine(root);
        // One build ahead of the timed loops, so that first-build work is not measured there.
        scene.build();
    }
};

void BM_BuildDrawData2000Boxes(benchmark::State& state) {
    BoxCity city(2000, false);
    for (auto _ : state) {
        city.scene.build();
        benchmark::DoNotOptimize(city.scene.frame().cameras.data());
    }
    // Read from the last frame built, summed over the cameras: a box drawn by both counts twice.
    std::size_t drawn = 0;
    for (const auto& c : city.scene.frame().cameras)
        for (const auto& g : c.groups) drawn += g.instances.size();
    state.counters["instances"] = static_cast<double>(drawn);
}
BENCHMARK(BM_BuildDrawData2000Boxes)->Unit(benchmark::kMicrosecond);

void BM_BuildDrawData2000StaticBatchedBoxes(benchmark::State& state) {
    BoxCity city(2000, true);
    for (auto _ : state) {
        city.scene.build();
        benchmark::DoNotOptimize(city.scene.frame().cameras.data());
    }
    state.counters["batches"] = static_cast<double>(city.scene.frame().batches.size());
}
BENCHMARK(BM_BuildDrawData2000StaticBatchedBoxes)->Unit(benchmark::kMicrosecond);

void BM_CombineStatic2000Boxes(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Built with markStatic false, so the constructor does not combine; the boxes are flagged
        // afterwards and each pass times one combine of a fresh city.
        auto city = std::make_unique<BoxCity>(2000, false);
        for (auto* o : city->root.children()) o->setStatic(true);
        state.ResumeTiming();
        benchmark::DoNotOptimize(StaticBatchRoot::combine(city->root));
        state.PauseTiming();
        // Freed by hand while the clock is stopped; left to the end of the scope, the teardown
        // would be timed.
        city.reset();
        state.ResumeTiming();
    }
}
// The count is fixed because the library otherwise picks it from the measured time alone, and each
// pass also pays for an untimed city.
BENCHMARK(BM_CombineStatic2000Boxes)->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace
