// One frame at 60 Hz (one physics step) on the test track with the player's car driven by held
// keys and N more raycast vehicles (the four police cars, the protocol car and the truck in
// turn), each driving circles from its own driver input: what full-vehicle traffic would cost;
// and, to compare, the same frame with N kinematic car-sized bodies moved by their transforms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/wiring.h"
#include "bench/bench_content.h"
#include "engine/content/content.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "packages/vehicles/car_controller.h"
#include "packages/vehicles/vehicle_scene.h"

namespace {

using namespace engine;

GameObject& spawnVehicle(Engine& e, const std::string& path, Vec3 pos, float heading) {
    GameObject& v = e.instantiate(*bench::loadTemplate(e, path));
    v.transform().setRotation(quatFromEuler({0.f, heading, 0.f}));
    v.transform().setPosition(pos);
    v.getComponent<Rigidbody>()->setConstraints(0);
    v.getComponent<vehicles::CarController>()->StartEngine();
    return v;
}

// The test track with the player's car driving a circle (throttle and right steer held).
std::unique_ptr<Engine> trackWithPlayerCar() {
    auto e = std::make_unique<Engine>(Engine::Config{CP_CONTENT_DIR, {}});
    app::registerEverything(*e);
    e->log().setSink(nullptr);
    e->loadSceneAdditive("test_track");
    e->step(1.0 / 60.0);
    GameObject& player = spawnVehicle(*e, "templates/vehicles/car_0.json", {0.f, 0.f, 0.f}, 0.f);
    e->service<vehicles::VehicleScene>().setPlayerVehicleSource([&player] { return &player; });
    e->service<Input>().queueKey("W", true);
    e->service<Input>().queueKey("D", true);
    return e;
}

void VehicleStep(benchmark::State& state) {
    const int traffic = static_cast<int>(state.range(0));
    auto e = trackWithPlayerCar();

    static const char* kTemplates[] = {
        "templates/vehicles/car_0.json",        "templates/vehicles/car_1.json",
        "templates/vehicles/car_2.json",        "templates/vehicles/car_3.json",
        "templates/vehicles/protocol_car.json", "templates/vehicles/truck_0.json"};
    for (int i = 0; i < traffic; ++i) {
        const Vec3 at(-120.f + 40.f * static_cast<float>(i % 7), 0.f,
                      -80.f + 40.f * static_cast<float>(i / 7));
        GameObject& v = spawnVehicle(*e, kTemplates[i % 6], at, 37.f * static_cast<float>(i));
        vehicles::DriveInput in;
        in.throttle = 0.5f;
        in.steer = (i % 2 ? 0.6f : -0.6f);
        v.getComponent<vehicles::CarController>()->setDriverInput(in);
    }
    // Under way before measuring.
    for (int i = 0; i < 120; ++i) e->step(1.0 / 60.0);
    for (auto _ : state) e->step(1.0 / 60.0);
    state.counters["vehicles"] = static_cast<double>(traffic + 1);
}

// Moves a kinematic body round a circle by its transform, as a cheap lane follower would.
class KinematicCircler : public Behaviour {
  public:
    Vec3 centre{0.f};
    float angle = 0;
    void fixedUpdate() override {
        angle += 0.01f;
        gameObject().transform().setPosition(centre +
                                             Vec3(12.f * std::cos(angle), 0.f, 12.f * std::sin(angle)));
        gameObject().transform().setRotation(quatFromEuler({0.f, -angle * 57.2958f, 0.f}));
    }
};

// The same frame with the traffic as kinematic car-sized boxes moved by their transforms.
void KinematicTrafficStep(benchmark::State& state) {
    const int traffic = static_cast<int>(state.range(0));
    auto e = trackWithPlayerCar();
    for (int i = 0; i < traffic; ++i) {
        GameObject& o = e->createObject("TrafficCar");
        auto& rb = o.addComponent<Rigidbody>();
        rb.setIsKinematic(true);
        auto& box = o.addComponent<BoxCollider>();
        box.setCenter({0.f, 0.9f, 0.f});
        box.setSize({1.9f, 1.2f, 4.4f});
        auto& c = o.addComponent<KinematicCircler>();
        c.centre =
            Vec3(-120.f + 40.f * static_cast<float>(i % 7), 0.f, -80.f + 40.f * static_cast<float>(i / 7));
        c.angle = 0.7f * static_cast<float>(i);
    }
    for (int i = 0; i < 120; ++i) e->step(1.0 / 60.0);
    for (auto _ : state) e->step(1.0 / 60.0);
    state.counters["vehicles"] = static_cast<double>(traffic + 1);
}

}  // namespace

BENCHMARK(VehicleStep)->Arg(0)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(KinematicTrafficStep)->Arg(40)->Unit(benchmark::kMicrosecond);
