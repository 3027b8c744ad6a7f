// The scene utility behaviours' per-frame cost: the render diagnostic, which walks every
// renderer and searches its lists linearly (quadratic in the number of rendered objects, a tool
// for level work only), and the badges' and display siren's per-frame steps.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/render/light.h"
#include "engine/render/render_scene.h"
#include "game/presentation/demo_siren.h"
#include "game/presentation/rendering_object_list.h"
#include "game/presentation/rotate_with_axis.h"

using namespace engine;

namespace {

// `n` boxes in a row, half of them in front of the camera and half behind it.
void boxes(Engine& e, int n) {
    e.service<RenderScene>();
    e.createObject("Camera").addComponent<Camera>();
    for (int i = 0; i < n; ++i) {
        auto& o = e.createObject("Box");
        o.transform().setPosition(Vec3(static_cast<float>(i % 40) - 20.f, 0, i % 2 ? 30.f : -30.f));
        o.addComponent<MeshRenderer>();
    }
}

void BM_RenderingObjectListFrame(benchmark::State& state) {
    Engine e;
    boxes(e, static_cast<int>(state.range(0)));
    auto& list = e.createObject("Diagnostics").addComponent<game::RenderingObjectList>();
    e.step(1.0 / 60);
    e.step(1.0 / 60);  // both lists filled: the searches run at full length
    for (auto _ : state) {
        list.update();
        benchmark::DoNotOptimize(list.visibleobject.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RenderingObjectListFrame)->RangeMultiplier(4)->Range(64, 4096)->Complexity();

// A level's worth of spinning badges and a display car's light bar, per frame.
void BM_BadgesAndDisplaySirenFrame(benchmark::State& state) {
    Engine e;
    std::vector<game::RotateWith_Axis*> spins;
    for (int i = 0; i < 20; ++i) {
        auto& r = e.createObject("Spin").addComponent<game::RotateWith_Axis>();
        r.Axies = Vec3(0, 2, 0);
        spins.push_back(&r);
    }
    auto& car = e.createObject("DisplayCar");
    auto& siren = car.addComponent<game::DemoSiren>();
    siren.sirenMode = game::DemoSiren::SirenMode::On;
    for (int i = 0; i < 2; ++i) {
        siren.redLights.emplace_back(&e.createObject("SirenRed", &car).addComponent<Light>());
        siren.blueLights.emplace_back(&e.createObject("SirenBlue", &car).addComponent<Light>());
    }
    e.step(1.0 / 60);
    for (auto _ : state) {
        for (auto* s : spins) s->update();
        siren.update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BadgesAndDisplaySirenFrame);

}  // namespace
