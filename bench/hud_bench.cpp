// The HUD's gauges and counters over the whole city (about 2,400 objects), one frame's work each:
// the speedometer and the fuel gauge read the player's car; the altimeter casts its ray down;
// a counter that has found nothing to count looks through the scene for its zones by tag, which
// it does twice a second in play and here on every call.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/wiring.h"
#include "bench/bench_content.h"
#include "engine/content/content.h"
#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/graphics.h"
#include "packages/hud/altimeter.h"
#include "packages/hud/counter_panel.h"
#include "packages/hud/fuel_gauge.h"
#include "packages/hud/speedometer.h"
#include "packages/vehicles/car_controller.h"
#include "packages/vehicles/vehicle_scene.h"

namespace {

using namespace engine;

struct City {
    std::unique_ptr<Engine> e = std::make_unique<Engine>(Engine::Config{CP_CONTENT_DIR, {}});
    GameObject* player = nullptr;
    GameObject* hud = nullptr;

    explicit City(const std::string& vehicle) {
        app::registerEverything(*e);
        e->log().setSink(nullptr);
        e->instantiate(*load("templates/city/map.json"));
        player = &e->instantiate(*load(vehicle));
        player->transform().setPosition({5.25f, 30.f, -120.f});
        e->service<vehicles::VehicleScene>().setPlayerVehicleSource([p = player] { return p; });
        hud = &e->createObject("Hud");
        for (int i = 0; i < 3; ++i) e->step(1.0 / 60.0);
    }
    std::shared_ptr<const Template> load(const std::string& path) { return bench::loadTemplate(*e, path); }
    GameObject& panel() { return e->createObject("Panel", hud); }
};

void HudGauges(benchmark::State& state) {
    City city("templates/vehicles/car_0.json");
    city.player->getComponent<vehicles::CarController>()->useFuelConsumption = true;
    auto& speed = city.hud->addComponent<hud::Speedometer>();
    speed.panel = Ref<GameObject>(&city.panel());
    speed.speedText = Ref<Text>(&speed.panel.get()->addComponent<Text>());
    auto& fuel = city.hud->addComponent<hud::FuelGauge>();
    fuel.panel = Ref<GameObject>(&city.panel());
    fuel.bar = Ref<Image>(&fuel.panel.get()->addComponent<Image>());
    for (auto _ : state) {
        speed.update();
        fuel.update();
    }
}
BENCHMARK(HudGauges)->Unit(benchmark::kMicrosecond);

void HudAltimeter(benchmark::State& state) {
    City city("templates/vehicles/chinock.json");
    auto& alt = city.hud->addComponent<hud::Altimeter>();
    alt.panel = Ref<GameObject>(&city.panel());
    alt.heightText = Ref<Text>(&alt.panel.get()->addComponent<Text>());
    for (auto _ : state) alt.update();
}
BENCHMARK(HudAltimeter)->Unit(benchmark::kMicrosecond);

void HudCounterSearch(benchmark::State& state) {
    City city("templates/vehicles/car_0.json");
    auto& counter = city.hud->addComponent<hud::CounterPanel>();
    counter.panel = Ref<GameObject>(&city.panel());
    counter.count = Ref<Text>(&counter.panel.get()->addComponent<Text>());
    counter.searchInterval = 0;
    counter.zoneTag = "Badge";
    for (auto _ : state) counter.update();
    state.counters["objects"] = static_cast<double>(city.e->objectCount());
}
BENCHMARK(HudCounterSearch)->Unit(benchmark::kMicrosecond);

}  // namespace
