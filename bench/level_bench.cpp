// One frame of a full level at 60 Hz, headless: the city map with its traffic manager and 0,
// 10, 40, 160 or 640 traffic cars around the player, the player's car driving on the avenue with the throttle
// held, and 60 trigger zones along the roads (more than the largest level holds). The bar is
// 0.17 ms a frame (100 times real time) at 40 cars; the bench table shows the frame's cost over the
// empty city's per car (near 1 us at any count: each car looks only at the lanes on its path).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/wiring.h"
#include "bench/bench_content.h"
#include "engine/content/content.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/gameplay/controls_script.h"
#include "packages/traffic/road_network.h"
#include "packages/traffic/traffic_manager.h"
#include "packages/traffic/traffic_system.h"
#include "packages/vehicles/car_controller.h"
#include "packages/vehicles/vehicle_scene.h"

namespace {

using namespace engine;

constexpr Vec3 kStart{5.25f, 0.f, -230.f};  // the avenue south of the police station, heading north

void LevelFrame(benchmark::State& state) {
    auto e = std::make_unique<Engine>(Engine::Config{CP_CONTENT_DIR, {}});
    app::registerEverything(*e);
    e->log().setSink(nullptr);
    GameObject& map = e->instantiate(*bench::loadTemplate(*e, "templates/city/map.json"));
    map.getComponentInChildren<traffic::TrafficManager>()->count = static_cast<int>(state.range(0));

    GameObject& player = e->instantiate(*bench::loadTemplate(*e, "templates/vehicles/car_0.json"));
    player.transform().setPosition(kStart);
    player.addComponent<game::ControlsScript>();
    player.getComponent<Rigidbody>()->setConstraints(0);
    player.getComponent<vehicles::CarController>()->StartEngine();
    e->service<vehicles::VehicleScene>().setPlayerVehicleSource([&player] { return &player; });
    e->service<Input>().queueKey("W", true);

    GameObject& screen = e->createObject("Screen");
    auto& tc = screen.addComponent<traffic::TrafficSystem>();
    tc.player = Ref<GameObject>(&player);

    // Zones on lanes all over the city, as a mission's badges, hints and parking spots lie.
    const auto& graph = *map.getComponent<traffic::RoadNetwork>()->graph;
    static const char* kTags[] = {"Badge", "TurnLeft", "TurnRight", "Straight", "Parking", "Levelcomplete"};
    for (int i = 0; i < 60; ++i) {
        const int lane = (i * 37) % static_cast<int>(graph.lanes().size());
        GameObject& z = e->createObject("Zone");
        z.setTag(kTags[i % 6]);
        z.transform().setPosition(graph.pointAt(lane, graph.lane(lane).length / 2));
        auto& box = z.addComponent<BoxCollider>();
        box.setIsTrigger(true);
        box.setSize({8.f, 4.f, 8.f});
    }
    // Simulation only: no camera asks for the frame's draw data (the render phase's cost is the
    // renderer's, measured with it).
    for (auto* cam : e->findObjectsOfType<Camera>(true)) cam->setEnabled(false);
    for (int i = 0; i < 120; ++i) e->step(1.0 / 60.0);
    int frame = 0;
    for (auto _ : state) {
        // Back to the start now and then, so the car drives the avenue rather than a wall.
        if (++frame % 900 == 0) {
            player.transform().setPosition(kStart);
            player.getComponent<Rigidbody>()->setVelocity(Vec3(0.f));
        }
        e->step(1.0 / 60.0);
    }
    auto* manager = e->findObjectOfType<traffic::TrafficManager>();
    state.counters["traffic"] = manager ? manager->activeCars() : 0;
}
BENCHMARK(LevelFrame)->Arg(0)->Arg(10)->Arg(40)->Arg(160)->Arg(640)->Unit(benchmark::kMicrosecond);

// The traffic manager's first frame: the junction curves and which of them cross.
void TrafficStart(benchmark::State& state) {
    auto e = std::make_unique<Engine>(Engine::Config{CP_CONTENT_DIR, {}});
    app::registerEverything(*e);
    e->log().setSink(nullptr);
    GameObject& map = e->instantiate(*bench::loadTemplate(*e, "templates/city/map.json"));
    const auto graph = map.getComponent<traffic::RoadNetwork>()->graph.shared();
    for (auto _ : state) benchmark::DoNotOptimize(traffic::LaneConnectors(*graph));
}
BENCHMARK(TrafficStart)->Unit(benchmark::kMillisecond);

}  // namespace
