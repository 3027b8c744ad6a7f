#include "game/gameplay/game_play_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "game/core/manager.h"
#include "game/core/progress_keys.h"
#include "game/gameplay/environment_handler.h"
#include "game/gameplay/mission_handler.h"
#include "game/gameplay/play_screen_pause.h"
#include "game/services/analytics.h"
#include "game/services/mediation_manager.h"
#include "packages/minimap/route.h"
#include "packages/vehicles/car_controller.h"
#include "packages/traffic/traffic_system.h"
#include "packages/vehicles/mobile_controller.h"
#include "packages/vehicles/police_siren.h"

namespace game {

engine::Ref<GamePlayManager> GamePlayManager::instance;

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
    playerVehicle = Manager::stageInstance;
    instance = engine::Ref<GamePlayManager>(this);
    if (engine::GameObject* c = Controller.get(); c && c->activeSelf()) c->setActive(false);
    // The city's traffic lives around this screen's vehicle.
    Tc_System = engine::Ref<traffic::TrafficSystem>(gameObject().getComponent<traffic::TrafficSystem>());
    if (traffic::TrafficSystem* tc = Tc_System.get(); tc && !tc->enabled()) {
        tc->player = Manager::stageInstance;
        tc->setEnabled(true);
    }
    if (engine::GameObject* map = Manager::Environment.get())
        environmentHandler = engine::Ref<EnvironmentHandler>(map->getComponent<EnvironmentHandler>());
    // The garage may have written "controls" without telling the package.
    engine().service<vehicles::MobileController>().loadStored();
    changeContrsprite();
    SirenController = engine::Ref<vehicles::PoliceSiren>(engine().findObjectOfType<vehicles::PoliceSiren>());
    if (engine::Button* b = _Siren.get()) b->clicked.add(*this, [this] { toggleSiren(); });
    if (engine::Button* b = Controller_btn.get()) b->clicked.add(*this, [this] { toggleController(); });
    if (ChinockController && Manager::Index == 8) {
        if (engine::GameObject* s = StartEngineBtn.get()) s->setActive(false);
        ChinockEngine();
    }
}

void GamePlayManager::update() {}

void GamePlayManager::RemoveParent() {}

void GamePlayManager::onLevelComplete() {}

void GamePlayManager::onLevelFAil() {}

void GamePlayManager::RestartGame() {}

void GamePlayManager::startEngine() {
    const int mode = engine().prefs().getInt(keys::Mode, 0);
    if (mode == 0) {
        CarEngine();
    } else if (mode == 1 && Manager::Index >= 0 && Manager::Index <= 9) {
        if (Manager::Index % 2 == 0)
            CarEngine();
        else
            ChinockEngine();
    }
    Analytics::progression(engine(), ProgressionStatus::Start, "StartEngine");
}

void GamePlayManager::CarEngine() {
    if (engine::GameObject* c = Controller.get()) c->setActive(true);
    if (Manager::config) Manager::PlaySound(Manager::config->audioOptions.EngineSound);
    if (engine::GameObject* car = Manager::stageInstance.get()) {
        if (auto* controller = car->getComponent<vehicles::CarController>()) controller->KillOrStartEngine();
        if (auto* body = car->getComponent<engine::Rigidbody>()) body->setConstraints(0);
    }
    TrafficHolder = engine::Ref<engine::GameObject>(engine().find("TrafficHolder"));
    if (EnvironmentHandler* env = environmentHandler.get())
        if (engine::GameObject* routes = env->Routes.get()) {
            if (auto* route = routes->getComponent<minimap::Route>()) route->startingPoint = playerVehicle;
            routes->setActive(true);
        }
    if (MissionHandler* mission = Manager::Mission.get())
        if (mission->gameObject().name().find("Level_3") != std::string::npos)
            if (engine::GameObject* traffic = TrafficHolder.get()) traffic->setActive(false);
    // The destination comes from the mission's targets (entry 1 for "Level_7", "Level_10" and
    // the truck part of "Level_Numb" 4); it is set here once the mission carries them. Until
    // then the route stays inactive: it needs both points.
    engine().prefs().setInt(keys::Car, 1);
}

void GamePlayManager::ChinockEngine() {
    if (engine::GameObject* c = ChinockController.get()) c->setActive(true);
    engine().prefs().setInt(keys::Chinook, 1);
}

void GamePlayManager::changeContrsprite() {
    engine::Image* icon = Shortcut_ControllerBg.get();
    if (!icon) return;
    const int stored = engine().prefs().getInt(keys::Controls, 0);
    if (stored == 0) icon->sprite = Steering;
    if (stored == 2) icon->sprite = Arrow;
}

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
        default:
            break;
    }
}

void GamePlayManager::OnGamePaused(bool isPaused) {
    if (!instance.alive() || !Manager::config || !Manager::config->gameGUI.pauseScreen) return;
    Manager::setUiOpacity(1);
    if (isPaused)
        pause = showPauseScreen(engine());
    else if (pause.alive())
        hidePauseScreen(engine(), pause);
}

void GamePlayManager::GamePaused() {
    Manager::PauseGame(true);
    if (Manager::config) Manager::PlaySound(Manager::config->audioOptions.ButtonClickSound);
    Analytics::progression(engine(), ProgressionStatus::Start, "PausedGame");
    if (Mediation_Manager* ads = Mediation_Manager::Ads.get()) ads->spawnCanvas();
}

}  // namespace game
