// One frame of a real level at 60 Hz, headless, as the game builds it: the city with its 40
// traffic cars, the level's own mission (every zone of it live) and the player's vehicle on its
// play screen with the engine started and the throttle held. The bar is 0.17 ms a frame.
// The argument is mode * 100 + level index: ground level 2 holds the most zones. (With the
// throttle simply held, the other levels end early: a loading zone beside the spawn takes the
// car and its traffic away, or the escort's countdown fails the level, so they say less.)
#include <benchmark/benchmark.h>

#include <memory>

#include "app/wiring.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/render_scene.h"
#include "engine/ui/ui_system.h"
#include "game/core/manager.h"
#include "game/core/popup_screen.h"
#include "game/gameplay/game_play_manager.h"
#include "packages/traffic/traffic_manager.h"

namespace {

using game::Manager;

void MissionFrame(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0)) / 100;
    const int index = static_cast<int>(state.range(0)) % 100;
    auto e = std::make_unique<engine::Engine>(engine::Engine::Config{CP_CONTENT_DIR, ""});
    app::registerEverything(*e);
    e->log().setSink(nullptr);
    // As the game runs headless: draw data is built only by a platform that draws.
    e->service<engine::RenderScene>().setBuildEachFrame(false);
    e->service<engine::UiSystem>().setBuildEachFrame(false);
    auto& prefs = e->prefs();
    prefs.setInt("policy", 1);
    prefs.setInt("Tutorial", 1);
    prefs.setInt("Tutorials", 1);
    prefs.setInt("Mode", mode);
    prefs.setInt(mode == 1 ? "Level_Numb" : "Level_Number", index);
    e->loadScene(0);
    for (int i = 0; i < 6; ++i) e->step(1.0 / 60);
    Manager::PreLoadAssets();
    e->step(1.0 / 60);
    Manager::StartGamePlayScreen();
    e->step(1.0 / 60);
    game::GamePlayManager* screen = game::GamePlayManager::instance().get();
    engine::GameObject* vehicle = Manager::stageInstance().get();
    if (!screen || !vehicle) {
        state.SkipWithError("the level has no vehicle play screen");
        return;
    }
    screen->startEngine();
    e->service<engine::Input>().queueKey("W", true);
    const engine::Vec3 start = vehicle->transform().position();
    for (int i = 0; i < 120; ++i) e->step(1.0 / 60);

    int zones = 0;
    if (engine::GameObject* mission = Manager::Level().get())
        for (auto* c : mission->getComponentsInChildren<engine::Collider>(true)) zones += c->isTrigger();
    int frame = 0;
    for (auto _ : state) {
        // Back to the spawn now and then, so the vehicle keeps driving through the level.
        if (++frame % 900 == 0) {
            if (engine::GameObject* v = Manager::stageInstance().get()) {
                v->transform().setPosition(start);
                if (auto* body = v->getComponent<engine::Rigidbody>()) body->setVelocity(engine::Vec3(0.f));
            }
        }
        e->step(1.0 / 60);
    }
    auto* traffic = e->findObjectOfType<traffic::TrafficManager>();
    state.counters["traffic"] = traffic ? traffic->activeCars() : 0;
    state.counters["zones"] = zones;
}
BENCHMARK(MissionFrame)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
