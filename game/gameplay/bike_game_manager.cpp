/*
 * Runs the bike level from the moment its screen starts until it is won. start() publishes the
 * live instance and gathers what later methods reuse: the traffic component, the vehicle and the
 * map's handler. The engine button then brings up either the bike or the helicopter controls,
 * depending on the stored mode. The pause buttons go through Manager::PauseGame, while
 * OnGamePaused puts the pause screen up or takes it down. Completion fills a LevelWin with this
 * screen's own choices and leaves the shared sequence to winLevel.
 */
#include "game/gameplay/bike_game_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "game/core/manager.h"
#include "game/core/progress_keys.h"
#include "game/gameplay/environment_handler.h"
#include "game/gameplay/level_end_steps.h"
#include "game/gameplay/mission_clock.h"
#include "game/gameplay/mission_handler.h"
#include "game/gameplay/play_screen_pause.h"
#include "game/services/analytics.h"
#include "packages/minimap/route.h"
#include "packages/motorcycle/bike_controller.h"
#include "packages/traffic/traffic_system.h"
#include "packages/vehicles/mobile_controller.h"

namespace game {

// The result is a null Ref when no bike screen is registered or the registered one has another
// type, so callers test it. Inside Manager the plain name means this function, hence the game:: on
// the class.
engine::Ref<BikeGameManager> Manager::BikeGameManager() {
    return engine::Ref<game::BikeGameManager>(
        dynamic_cast<game::BikeGameManager*>(Session::current().manager.bikeScreen.get()));
}

void BikeGameManager::reflect(engine::FieldVisitor& v) {
    PlayScreen::reflect(v);
    CP_FIELD(v, DirectionArrow);
    CP_FIELD(v, playerBikeVehicle);
    CP_FIELD(v, removeOnStart);
    CP_FIELD(v, Gostraight);
    CP_FIELD(v, GoLeft);
    CP_FIELD(v, GoRight);
    CP_FIELD(v, Checpoints);
    CP_FIELD(v, Parking_btn);
    CP_FIELD(v, Index);
    CP_FIELD(v, Tc_System);
    CP_FIELD(v, environmentHandler);
}

void BikeGameManager::start() {
    Analytics::progression(engine(), ProgressionStatus::Complete, "BikeGamePlayScene");
    if (removeOnStart) RemoveParent();
    instance() = engine::Ref<BikeGameManager>(this);
    // The controls stay hidden until startEngine() brings them back through BikeEngine().
    if (engine::GameObject* c = Controller.get()) c->setActive(false);
    // The city's traffic lives around this screen's vehicle.
    Tc_System = engine::Ref<traffic::TrafficSystem>(gameObject().getComponent<traffic::TrafficSystem>());
    // The vehicle is handed over before enabling, so the system already has its player when it
    // wakes. A system that is already enabled keeps the player it has.
    if (traffic::TrafficSystem* tc = Tc_System.get(); tc && !tc->enabled()) {
        tc->player = Manager::stageInstance();
        tc->setEnabled(true);
    }
    if (engine::AudioSource* music = Manager::musicSource().get()) music->setVolume(0.1f);
    playerBikeVehicle = Manager::stageInstance();
    if (engine::GameObject* map = Manager::Environment().get())
        environmentHandler = engine::Ref<EnvironmentHandler>(map->getComponent<EnvironmentHandler>());
    // The garage may have written "controls" without telling the package.
    engine().service<vehicles::MobileController>().loadStored();
}

void BikeGameManager::RemoveParent() {
    gameObject().setParent(nullptr);
}

// Goes through ResumeGame(), so a restart also lifts the pause and reports ResumeGame before its
// own event. The traffic is removed before the assets are loaded again.
void BikeGameManager::RestartGame() {
    ResumeGame();
    removeLevelTraffic(engine());
    Manager::PreLoadAssets();
    if (Manager::config()) Manager::PlaySound(Manager::config()->audioOptions.ButtonClickSound);
    Analytics::progression(engine(), ProgressionStatus::Start, "RestartFromGameplay");
}

// Only the first call gets past completeOnce(); a repeated press would otherwise raise the unlock
// count again.
void BikeGameManager::onLevelComplete() {
    if (!completeOnce()) return;
    engine::Engine& e = engine();
    LevelWin how;
    how.parkingButtons = {&Parking_btn};
    how.environment = environmentHandler.get();
    // The bike screen raises the ground key on every completion, in either mode.
    how.storeProgress = [](engine::PrefStore& prefs) {
        // Adds one whatever level was played: a stored 4 becomes 5, and a missing key counts as 0
        // and becomes 1.
        prefs.setInt(keys::LevelUnlock, prefs.getInt(keys::LevelUnlock, 0) + 1);
    };
    how.removeTraffic = [&e] { removeLevelTraffic(e); };
    winLevel(e, gameObject(), how);
}

// Mode 0 starts the bike, and mode 1 starts the helicopter controls only at Manager::Index() 3.
// Other combinations start neither, yet the level number is still read and the event still sent.
void BikeGameManager::startEngine() {
    const int mode = engine().prefs().getInt(keys::Mode, 0);
    if (mode == 0)
        BikeEngine();
    else if (mode == 1 && Manager::Index() == 3)
        ChinockEngine();
    Index = engine().prefs().getInt(keys::LevelNumber, 0);
    Analytics::progression(engine(), ProgressionStatus::Start, "StartBike");
}

void BikeGameManager::BikeEngine() {
    if (engine::GameObject* c = Controller.get()) c->setActive(true);
    if (engine::GameObject* bike = Manager::stageInstance().get())
        if (auto* controller = bike->getComponent<motorcycle::BikeController>()) {
            // The sounds are set up before the flag that starts the engine is raised.
            controller->InitializeSounds();
            controller->startEngine = true;
        }
    if (Clock* clock = Clock::instance().get()) clock->playfirst = true;
    MissionHandler* mission = Manager::Mission().get();
    if (mission) mission->setEnabled(true);
    // The bike always rides to the first leg's target.
    if (EnvironmentHandler* env = environmentHandler.get())
        if (engine::GameObject* routes = env->Routes.get()) {
            // Both ends are set before the routes object is activated, so a route that wakes here
            // already knows them. Without a mission the destination keeps its earlier value.
            if (auto* route = routes->getComponent<minimap::Route>()) {
                route->startingPoint = playerBikeVehicle;
                if (mission) route->destinationPoint = mission->target(0);
            }
            routes->setActive(true);
        }
}

// The flag goes to the preferences, so it outlasts this screen until something else writes the
// key.
void BikeGameManager::ChinockEngine() {
    if (engine::GameObject* c = ChinockController.get()) c->setActive(true);
    engine().prefs().setInt(keys::Chinook, 1);
}

void BikeGameManager::OnGamePaused(bool isPaused) {
    if (!instance().alive()) return;
    engine().log().info("Game is Paused");
    // Without a configuration or a pause screen template there is nothing to show, and the UI
    // opacity is left alone too.
    if (!Manager::config() || !Manager::config()->gameGUI.pauseScreen) return;
    Manager::setUiOpacity(1);
    if (isPaused) {
        pause = showPauseScreen(engine());
        // Unlike the car screen, the bike screen makes its pause screen the current screen.
        Manager::currentScreen() = pause;
    } else if (pause.alive()) {
        // Resuming with no pause screen up, as when RestartGame() is called during play, skips
        // this step.
        hidePauseScreen(engine(), pause);
    }
}

void BikeGameManager::GamePaused() {
    Manager::PauseGame(true);
    if (Manager::config()) Manager::PlaySound(Manager::config()->audioOptions.ButtonClickSound);
    Analytics::progression(engine(), ProgressionStatus::Start, "PausedGame");
}

void BikeGameManager::ResumeGame() {
    Manager::PauseGame(false);
    if (Manager::config()) Manager::PlaySound(Manager::config()->audioOptions.ButtonClickSound);
    Analytics::progression(engine(), ProgressionStatus::Start, "ResumeGame");
}

}  // namespace game
