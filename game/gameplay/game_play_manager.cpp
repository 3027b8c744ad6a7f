/*
 * Runs the in-level screen for cars and for the helicopter, from scene start to win, failure or
 * restart. start() publishes the live instance, caches the vehicle, traffic, map handler and
 * siren, and wires the shortcut buttons. startEngine() then picks car or helicopter by mode and
 * level index, and the car path also sets up the minimap route and the mission. Winning fills a
 * LevelWin for winLevel, while failing tears the screen down directly. Ring score, siren state and
 * control mode are kept here and mirrored to the UI.
 */
#include "game/gameplay/game_play_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "game/core/ground_rules.h"
#include "game/core/manager.h"
#include "game/core/progress_keys.h"
#include "game/gameplay/environment_handler.h"
#include "game/gameplay/level_end_steps.h"
#include "game/gameplay/mission_clock.h"
#include "game/gameplay/mission_handler.h"
#include "game/gameplay/play_screen_pause.h"
#include "game/services/analytics.h"
#include "game/services/mediation_manager.h"
#include "packages/minimap/route.h"
#include "packages/traffic/traffic_system.h"
#include "packages/vehicles/car_controller.h"
#include "packages/vehicles/mobile_controller.h"
#include "packages/vehicles/police_siren.h"

namespace game {

// Gives a null Ref when the registered screen is absent or of another class; the qualified name is
// needed because this function hides the class name.
engine::Ref<GamePlayManager> Manager::GamePlayManager() {
    return engine::Ref<game::GamePlayManager>(
        dynamic_cast<game::GamePlayManager*>(Session::current().manager.carScreen.get()));
}

void GamePlayManager::reflect(engine::FieldVisitor& v) {
    PlayScreen::reflect(v);
    CP_FIELD(v, playerVehicle);
    CP_FIELD(v, removeOnStart);
    CP_FIELD(v, Checpoints);
    CP_FIELD(v, RingCheckPointText);
    CP_FIELD(v, Siren_Lights);
    CP_FIELD(v, DirectionArrow);
    CP_FIELD(v, TrafficHolder);
    CP_FIELD(v, StartEngineBtn);
    CP_FIELD(v, Collector_Bg);
    CP_FIELD(v, Shortcut_ControllerBg);
    CP_FIELD(v, FuelBG);
    CP_FIELD(v, Steering);
    CP_FIELD(v, Arrow);
    CP_FIELD(v, Gostraight);
    CP_FIELD(v, GoLeft);
    CP_FIELD(v, GoRight);
    CP_FIELD(v, SirenController);
    CP_FIELD(v, _Siren);
    CP_FIELD(v, Controller_btn);
    CP_FIELD(v, Parking_btn);
    CP_FIELD(v, ChinookParking_btn);
    CP_FIELD(v, on);
    CP_FIELD(v, parking_engaged);
    CP_FIELD(v, fuel);
    CP_FIELD(v, Tc_System);
    CP_FIELD(v, Index);
    CP_FIELD(v, environmentHandler);
}

void GamePlayManager::start() {
    engine::Engine& e = engine();
    engine::PrefStore& prefs = e.prefs();
    playerVehicle = Manager::stageInstance();
    Analytics::progression(e, ProgressionStatus::Complete, "VehicleGamePlayScene");
    if (engine::AudioSource* music = Manager::musicSource().get()) music->setVolume(0.1f);
    e.log().info("Level_Number:" + std::to_string(prefs.getInt(keys::LevelNumber, 0)));
    e.log().info("Level_Unlock:" + std::to_string(prefs.getInt(keys::LevelUnlock, 0)));
    if (removeOnStart) RemoveParent();
    instance() = engine::Ref<GamePlayManager>(this);
    if (engine::GameObject* c = Controller.get(); c && c->activeSelf()) c->setActive(false);
    // The city's traffic lives around this screen's vehicle.
    Tc_System = engine::Ref<traffic::TrafficSystem>(gameObject().getComponent<traffic::TrafficSystem>());
    // The player is set first, so the traffic has a vehicle to work around as soon as it is
    // enabled.
    if (traffic::TrafficSystem* tc = Tc_System.get(); tc && !tc->enabled()) {
        tc->player = Manager::stageInstance();
        tc->setEnabled(true);
    }
    // The helicopter mode has no collector panel or gates of its own.
    Index = groundRulesLevel(prefs);
    // Stays null when there is no map or the map has no handler; the later users of
    // environmentHandler test for that.
    EnvironmentHandler* env = nullptr;
    if (engine::GameObject* map = Manager::Environment().get()) env = map->getComponent<EnvironmentHandler>();
    // Ground level 4's gates come up with the screen (the map hid them).
    if (Index == 4 && env)
        if (engine::GameObject* gates = env->Gates.get()) gates->setActive(true);
    environmentHandler = engine::Ref<EnvironmentHandler>(env);
    // Reads Index, so it has to come after the level has been worked out above.
    checkif_fuellevel();
    // The garage may have written "controls" without telling the package.
    e.service<vehicles::MobileController>().loadStored();
    changeContrsprite();
    // The scene may have no siren; toggleSiren() copes with a null one.
    SirenController = engine::Ref<vehicles::PoliceSiren>(e.findObjectOfType<vehicles::PoliceSiren>());
    if (engine::Button* b = _Siren.get()) b->clicked.add(*this, [this] { toggleSiren(); });
    if (engine::Button* b = Controller_btn.get()) b->clicked.add(*this, [this] { toggleController(); });
    const MissionHandler* mission = Manager::Mission().get();
    // At index 8 a mission with a helicopter skips the start button and gets its controls at once,
    // without passing through startEngine().
    if (mission && mission->ChinockController && Manager::Index() == 8) {
        if (engine::GameObject* s = StartEngineBtn.get()) s->setActive(false);
        ChinockEngine();
    }
}

// Only levels 1, 8 and 9 show the collector panel. Level 8 forces the fuel look: the fuel
// background, the first child on and the second off. Levels 1 and 9 get that look only if fuel was
// already set; otherwise the panel appears as it was laid out.
void GamePlayManager::checkif_fuellevel() {
    if (Index == 8) fuel = true;
    if (Index != 1 && Index != 8 && Index != 9) return;
    engine::Image* panel = Collector_Bg.get();
    if (!panel) return;
    if (fuel) {
        panel->sprite = FuelBG;
        const auto& children = panel->gameObject().children();
        // The size checks let a panel with fewer than two children through.
        if (children.size() >= 1) children[0]->setActive(true);
        if (children.size() >= 2) children[1]->setActive(false);
    }
    panel->gameObject().setActive(true);
}

// The label is rewritten from myScore each frame, so code that changes the score need not touch
// the UI.
void GamePlayManager::update() {
    if (engine::Text* t = RingCheckPointText.get()) t->text = std::to_string(myScore);
}

void GamePlayManager::RemoveParent() {
    gameObject().setParent(nullptr);
}

// CarEngine() looks the holder up, so before the engine is started there may be none to destroy.
void GamePlayManager::removeTraffic() {
    removeLevelTraffic(engine());
    if (engine::GameObject* holder = TrafficHolder.get()) engine().destroy(*holder);
}

void GamePlayManager::onLevelComplete() {
    // A second press (or the finish zone after the button) would pay and rank again.
    if (!completeOnce()) return;
    engine::Engine& e = engine();
    LevelWin how;
    how.parkingButtons = {&Parking_btn, &ChinookParking_btn};
    how.environment = environmentHandler.get();
    how.storeProgress = [](engine::PrefStore& prefs) {
        const int mode = prefs.getInt(keys::Mode, 0);
        // Any other mode stores no progress.
        if (mode != 0 && mode != 1) return;
        const char* levelKey = mode == 1 ? keys::LevelNumb : keys::LevelNumber;
        const char* unlockKey = mode == 1 ? keys::LevelUnloc : keys::LevelUnlock;
        // Only the newest open level opens the next; replays pay but unlock nothing.
        const int unlock = prefs.getInt(unlockKey, 0);
        // With level 3 played and 3 unlocked, the unlock becomes 4; replaying level 2 then leaves
        // it at 4. The two modes keep separate key pairs, so progress in one does not open levels
        // in the other.
        if (prefs.getInt(levelKey, 0) == unlock) prefs.setInt(unlockKey, unlock + 1);
    };
    how.ownSteps = [this, &e] {
        cleanSkidmarks(e);
        // The strong drag brings the parked car to rest.
        if (engine::GameObject* car = playerVehicle.get())
            if (auto* body = car->getComponent<engine::Rigidbody>()) body->setDrag(10);
        // ControlsScript reads this flag when the vehicle leaves the finish zone and then destroys
        // the zone.
        parking_engaged = true;
    };
    how.removeTraffic = [this] { removeTraffic(); };
    how.reportCompletion = true;
    winLevel(e, gameObject(), how);
}

void GamePlayManager::onLevelFAil() {
    removeTraffic();
    Manager::StartLevelFailScreen();
    stopClock();
    cleanSkidmarks(engine());
    Analytics::named(engine(), "LevelFail", "Fail", 1);
    // Destroying the screen comes last, because the steps above still use its members and its
    // engine.
    engine().destroy(gameObject());
}

// Lifts the pause through Manager directly rather than through a resume button handler, so no
// resume event is sent from here.
void GamePlayManager::RestartGame() {
    removeTraffic();
    Manager::PauseGame(false);
    Manager::PreLoadAssets();
    Analytics::progression(engine(), ProgressionStatus::Start, "RestartFromGameplay");
}

void GamePlayManager::startEngine() {
    const int mode = engine().prefs().getInt(keys::Mode, 0);
    if (mode == 0) {
        CarEngine();
    } else if (mode == 1 && Manager::Index() >= 0 && Manager::Index() <= 9) {
        // In mode 1 even indexes drive and odd ones fly: 4 starts the car, 5 the helicopter. An
        // index outside 0 to 9 starts neither, but the clock flag and the event below still
        // follow.
        if (Manager::Index() % 2 == 0)
            CarEngine();
        else
            ChinockEngine();
    }
    if (Clock* clock = Clock::instance().get()) clock->playfirst = true;
    Analytics::progression(engine(), ProgressionStatus::Start, "StartEngine");
}

void GamePlayManager::CarEngine() {
    if (engine::GameObject* c = Controller.get()) c->setActive(true);
    if (Manager::config()) Manager::PlaySound(Manager::config()->audioOptions.EngineSound);
    if (engine::GameObject* car = Manager::stageInstance().get()) {
        if (auto* controller = car->getComponent<vehicles::CarController>()) controller->KillOrStartEngine();
        // Zero clears the body's constraints, so the car is free to move from here on.
        if (auto* body = car->getComponent<engine::Rigidbody>()) body->setConstraints(0);
    }
    // Looked up by name only now, and needed before the Level_3 check below, which switches this
    // traffic off.
    TrafficHolder = engine::Ref<engine::GameObject>(engine().find("TrafficHolder"));
    if (EnvironmentHandler* env = environmentHandler.get())
        if (engine::GameObject* routes = env->Routes.get()) {
            // The start point is set before the routes object is activated; the destination
            // follows further down, once the mission has been set going.
            if (auto* route = routes->getComponent<minimap::Route>()) route->startingPoint = playerVehicle;
            routes->setActive(true);
        }
    if (MissionHandler::CurrentNameContains("Level_3"))
        if (engine::GameObject* traffic = TrafficHolder.get()) traffic->setActive(false);
    if (MissionHandler* mission = Manager::Mission().get()) mission->LevelPlayManager();
    // The route's destination: the second leg for these missions and for the truck part of
    // "Level_Numb" 4 (read in either mode), else the first.
    const bool secondLeg =
        MissionHandler::CurrentNameContains("Level_7") || MissionHandler::CurrentNameContains("Level_10");
    int leg = secondLeg ? 1 : 0;
    // This overrides the choice by name. In Level_7 the leg is 1, but with a stored 4 it becomes 0
    // unless TruckDestination() is true.
    if (engine().prefs().getInt(keys::LevelNumb, 0) == 4) leg = MissionHandler::TruckDestination() ? 1 : 0;
    setRouteDestination(leg);
    engine().prefs().setInt(keys::Car, 1);
}

// The leg counts from zero, so 1 is the second target. If the map handler, routes object, route or
// mission is missing, the destination stays as it was.
void GamePlayManager::setRouteDestination(int leg) {
    EnvironmentHandler* env = environmentHandler.get();
    engine::GameObject* routes = env ? env->Routes.get() : nullptr;
    auto* route = routes ? routes->getComponent<minimap::Route>() : nullptr;
    MissionHandler* mission = Manager::Mission().get();
    if (route && mission) route->destinationPoint = mission->target(leg);
}

void GamePlayManager::ChinockEngine() {
    if (engine::GameObject* c = ChinockController.get()) c->setActive(true);
    engine().prefs().setInt(keys::Chinook, 1);
}

// The icon shows what the next press selects, not the current mode: a stored 0 means touch buttons
// and shows the wheel. Values other than 0 and 2 leave the icon unchanged.
void GamePlayManager::changeContrsprite() {
    engine::Image* icon = Shortcut_ControllerBg.get();
    if (!icon) return;
    const int stored = engine().prefs().getInt(keys::Controls, 0);
    if (stored == 0) icon->sprite = Steering;
    if (stored == 2) icon->sprite = Arrow;
}

// The state is held in on, not read from the siren, so it flips even when the siren, lights or
// sound are missing. Mode 0 goes with off and mode 1 with on.
void GamePlayManager::toggleSiren() {
    vehicles::PoliceSiren* siren = SirenController.get();
    engine::AudioSource* sound = siren ? siren->sirenSound.get() : nullptr;
    if (on) {
        if (siren) siren->SetMode(0);
        if (engine::GameObject* lights = Siren_Lights.get()) lights->setActive(false);
        if (sound) sound->stop();
        on = false;
    } else {
        if (siren) siren->SetMode(1);
        if (engine::GameObject* lights = Siren_Lights.get()) lights->setActive(true);
        if (sound) sound->play();
        on = true;
    }
}

// Each flip changes the running mode, the stored value and the icon together; start() reloads the
// stored value, so the choice carries over to the next level.
void GamePlayManager::toggleController() {
    auto& mode = engine().service<vehicles::MobileController>();
    engine::PrefStore& prefs = engine().prefs();
    engine::Image* icon = Shortcut_ControllerBg.get();
    // The tilt mode is chosen in the settings only; the shortcut flips buttons and wheel.
    switch (prefs.getInt(keys::Controls, 0)) {
        case 2:
            mode.setMode(vehicles::MobileControllerMode::TouchScreen);
            prefs.setInt(keys::Controls, 0);
            if (icon) icon->sprite = Steering;
            break;
        case 0:
            mode.setMode(vehicles::MobileControllerMode::SteeringWheel);
            prefs.setInt(keys::Controls, 2);
            if (icon) icon->sprite = Arrow;
            break;
        // Any other stored value, tilt included, makes the press do nothing.
        default:
            break;
    }
}

void GamePlayManager::OnGamePaused(bool isPaused) {
    // The tests run left to right, so the configuration is checked before its pause screen is
    // read.
    if (!instance().alive() || !Manager::config() || !Manager::config()->gameGUI.pauseScreen) return;
    Manager::setUiOpacity(1);
    if (isPaused)
        pause = showPauseScreen(engine());
    else if (pause.alive())
        hidePauseScreen(engine(), pause);
}

void GamePlayManager::GamePaused() {
    Manager::PauseGame(true);
    if (Manager::config()) Manager::PlaySound(Manager::config()->audioOptions.ButtonClickSound);
    Analytics::progression(engine(), ProgressionStatus::Start, "PausedGame");
    // The ad canvas is requested only after the game is paused, and only when a mediation manager
    // exists.
    if (Mediation_Manager* ads = Mediation_Manager::Ads().get()) ads->spawnCanvas();
}

}  // namespace game
