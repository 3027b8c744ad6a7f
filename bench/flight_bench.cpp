// One physics step of the flying and riding vehicles on a ground with a hundred buildings:
// the helicopter in forward flight (its ground ray, the flight model) and 20 bikes circling
// (two sprung wheel rays each, the roll stabiliser). What the exact box rays cost a step.
#include <benchmark/benchmark.h>

#include <string>

#include "app/wiring.h"
#include "bench/bench_content.h"
#include "engine/content/content.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "packages/helicopter/helicopter_controller.h"
#include "packages/motorcycle/bike_controller.h"
#include "packages/vehicles/ground_probe.h"
#include "packages/vehicles/player_input.h"

namespace {

engine::GameObject& spawn(engine::Engine& e, const std::string& path, engine::Vec3 at) {
    engine::GameObject& o = e.instantiate(*bench::loadTemplate(e, path));
    o.transform().setPosition(at);
    return o;
}

void buildWorld(engine::Engine& e) {
    app::registerEverything(e);
    engine::GameObject& g = e.createObject("Ground");
    g.transform().setPosition({0.f, -0.5f, 0.f});
    g.addComponent<engine::BoxCollider>().setSize({2000.f, 1.f, 2000.f});
    for (int i = 0; i < 100; ++i) {
        engine::GameObject& b = e.createObject("Block");
        b.transform().setPosition(
            {-450.f + 90.f * static_cast<float>(i % 10), 6.f, -450.f + 90.f * static_cast<float>(i / 10)});
        b.addComponent<engine::BoxCollider>().setSize({20.f, 12.f, 20.f});
    }
}

void BM_FlightAndBikesStep(benchmark::State& state) {
    engine::Engine e({CP_CONTENT_DIR, ""});
    buildWorld(e);
    auto& heli = *spawn(e, "templates/vehicles/chinock.json", {0.f, 0.f, 0.f})
                      .getComponent<helicopter::HelicopterController>();
    heli.StartEngine();
    for (int i = 0; i < 20; ++i)
        spawn(e, "templates/vehicles/bike_0.json", {30.f + 6.f * static_cast<float>(i), 0.f, 40.f})
            .getComponent<motorcycle::BikeController>()
            ->startEngine = true;
    auto& input = e.service<vehicles::PlayerInput>();
    vehicles::FlightInput f;
    f.lift = 1;
    input.setFlight(vehicles::InputSource::Keys, f);
    for (int i = 0; i < 300; ++i) e.step(1.0 / 60.0);  // spooled up and climbing
    f.lift = 0;
    f.forward = 1;
    f.turn = 0.3f;
    input.setFlight(vehicles::InputSource::Keys, f);
    vehicles::DriveInput d;
    d.throttle = 0.5f;
    d.steer = 0.4f;
    input.setDrive(vehicles::InputSource::Keys, d);
    for (int i = 0; i < 120; ++i) e.step(1.0 / 60.0);
    for (auto _ : state) e.step(1.0 / 60.0);
}
BENCHMARK(BM_FlightAndBikesStep)->Unit(benchmark::kMicrosecond);

// One downward wheel ray onto the ground slab among the buildings.
void BM_GroundProbe(benchmark::State& state) {
    engine::Engine e({CP_CONTENT_DIR, ""});
    buildWorld(e);
    auto& bike = spawn(e, "templates/vehicles/bike_0.json", {5.f, 0.f, 5.f});
    e.step(1.0 / 60.0);
    auto& world = e.service<engine::PhysicsWorld>();
    auto& body = *bike.getComponent<engine::Rigidbody>();
    for (auto _ : state)
        benchmark::DoNotOptimize(vehicles::probeGround(world, body, {5.f, 0.5f, 5.f}, {0, -1, 0}, 0.8f));
}
BENCHMARK(BM_GroundProbe)->Unit(benchmark::kNanosecond);

}  // namespace
