// The chase camera's frame in the city among traffic: its sweeps of the lens ball (up over the
// roof, then out to where it wants to stand) against every collider but the car's own, at a
// spot beside buildings with traffic cars parked round it so that the sweep has things to find.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "app/wiring.h"
#include "bench/bench_content.h"
#include "engine/content/content.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "packages/vehicles/chase_camera.h"
#include "packages/vehicles/vehicle_scene.h"

namespace {

using namespace engine;

void ChaseCameraFrame(benchmark::State& state) {
    auto e = std::make_unique<Engine>(Engine::Config{CP_CONTENT_DIR, {}});
    app::registerEverything(*e);
    e->log().setSink(nullptr);
    e->instantiate(*bench::loadTemplate(*e, "templates/city/map.json"));
    // On the main avenue's pavement beside a row of buildings, cars ahead and behind.
    GameObject& car = e->instantiate(*bench::loadTemplate(*e, "templates/vehicles/car_0.json"));
    car.transform().setPosition({10.5f, 0.2f, 100.f});
    for (float z : {88.f, 94.f, 108.f, 114.f})
        e->instantiate(*bench::loadTemplate(*e, "templates/city/traffic_sedan.json"))
            .transform()
            .setPosition({9.f, 0.f, z});
    e->service<vehicles::VehicleScene>().setPlayerVehicleSource([p = &car] { return p; });
    GameObject& cam = e->instantiate(*bench::loadTemplate(*e, "templates/cameras/car_controller_cam.json"));
    for (int i = 0; i < 3; ++i) e->step(1.0 / 60.0);
    auto* chase = cam.getComponent<vehicles::ChaseCamera>();
    float heading = 0;
    for (auto _ : state) {
        // Turning on the spot: every frame a fresh line of sight, often into a building.
        heading += 7.f;
        car.transform().setRotation(quatFromEuler({0.f, heading, 0.f}));
        chase->lateUpdate();
        benchmark::DoNotOptimize(cam.transform().position());
    }
}
BENCHMARK(ChaseCameraFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
