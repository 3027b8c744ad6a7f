/*
 * Carries out the shared steps that end a won level, and offers traffic, skidmark and clock
 * cleanup as separate calls. winLevel runs a fixed sequence, and the LevelWin it receives fills in
 * what differs between screens; an absent clock, ads manager or rank is skipped.
 */
#include "game/gameplay/level_end_steps.h"

#include "engine/core/engine.h"
#include "engine/ui/controls.h"
#include "game/core/coin_balance.h"
#include "game/core/manager.h"
#include "game/gameplay/environment_handler.h"
#include "game/gameplay/mission_clock.h"
#include "game/services/analytics.h"
#include "game/services/mediation_manager.h"
#include "game/services/player_leveler.h"
#include "packages/traffic/traffic_manager.h"
#include "packages/vehicles/skidmarks.h"
#include "packages/vehicles/vehicle_scene.h"

namespace game {

void removeLevelTraffic(engine::Engine& e) {
    traffic::removeTraffic(e);
}

void cleanSkidmarks(engine::Engine& e) {
    auto& scene = e.service<vehicles::VehicleScene>();
    if (!scene.activePlayerVehicle()) return;
    if (vehicles::Skidmarks* marks = scene.skidmarks()) marks->CleanSkidmarks();
}

void stopClock() {
    if (Clock* clock = Clock::instance().get()) clock->stop();
}

void winLevel(engine::Engine& e, engine::GameObject& screen, const LevelWin& how) {
    for (const auto* parking : how.parkingButtons)
        if (engine::Button* b = parking->get()) b->gameObject().setActive(false);
    engine::PrefStore& prefs = e.prefs();
    // Calling an empty std::function throws, so each optional step is tested before it runs.
    if (how.storeProgress) how.storeProgress(prefs);
    if (EnvironmentHandler* env = how.environment)
        if (engine::GameObject* routes = env->Routes.get()) routes->setActive(false);
    // Each call pays the reward again, so the caller must have made sure that the level is won
    // only once.
    changeCoins(prefs, kLevelReward);
    if (Manager::LevelEndCutScene()) {
        Manager::ShowEndCutScene();
        e.destroy(screen);
    } else {
        Manager::StartCongratulationScreen();
    }
    // Runs after either branch, so in the cutscene case destroy has already been called on the
    // screen.
    if (how.ownSteps) how.ownSteps();
    if (engine::GameObject* zone = e.findWithTag("Levelcomplete")) e.destroy(*zone);
    if (how.removeTraffic) how.removeTraffic();
    stopClock();
    if (Mediation_Manager* ads = Mediation_Manager::Ads().get()) ads->spawnCanvas();
    if (PlayerLeveler* rank = PlayerLeveler::Instace().get()) rank->Initialize();
    if (how.reportCompletion) Analytics::named(e, "LevelComplete", "Complete", 1);
}

}  // namespace game
