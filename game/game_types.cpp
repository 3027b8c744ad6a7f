/*
 * Connects the game to an engine and checks its configuration. Registration creates the session,
 * hands it the two functions through which the core reaches missions and vehicle controls,
 * registers the component types and points the vehicle services at session state. The check loads
 * config.json and collects readable problems in a list instead of stopping at the first one, so a
 * single run reports as much as it can.
 */
#include "game/game_types.h"

#include "engine/content/content.h"
#include "engine/core/engine.h"
#include "game/core/core_types.h"
#include "game/core/global_info.h"
#include "game/core/manager.h"
#include "game/core/session.h"
#include "game/gameplay/controls_script.h"
#include "game/gameplay/gameplay_types.h"
#include "game/gameplay/mission_handler.h"
#include "game/presentation/presentation_types.h"
#include "game/screens/screen_types.h"
#include "game/services/services_types.h"
#include "packages/package_types.h"
#include "packages/traffic/road_network.h"
#include "packages/vehicles/key_drive_input.h"
#include "packages/vehicles/vehicle_scene.h"

namespace game {

void registerGameTypes(engine::Engine& engine) {
    // The engine's own game state, fresh with the engine; the spine reaches the mission and the
    // vehicle's controls through it.
    auto& session = engine.service<Session>();
    // Only the level's root is searched. A level without a MissionHandler there gives an empty
    // ref.
    session.state.parts.missionOf = [](engine::GameObject& level) {
        return engine::Ref<MissionHandler>(level.getComponent<MissionHandler>());
    };
    session.state.parts.addVehicleControls = [](engine::GameObject& vehicle) {
        vehicle.addComponent<ControlsScript>();
    };
    auto& t = engine.types();
    packages::registerPackageTypes(t);
    traffic::registerTrafficTypes(engine);
    registerCoreTypes(engine);
    // The vehicle packages' player vehicle is the game's current spawn; every vehicle sound
    // obeys the sound switch; the keyboard and gamepad drive from the first frame.
    auto& vehicleScene = engine.service<vehicles::VehicleScene>();
    // The vehicle is looked up at each call rather than stored, so a newly spawned one is picked
    // up without setting the source again. The session is captured by reference, which works
    // because the same engine owns it.
    vehicleScene.setPlayerVehicleSource([&session] { return session.state.manager.stageInstance.get(); });
    vehicleScene.setSoundSwitch([] { return Manager::GetSound(); });
    engine.service<vehicles::KeyDriveInput>();
    registerGameplayTypes(t);
    registerScreenTypes(t);
    registerServicesTypes(t);
    registerPresentationTypes(t);
}

namespace {

// The class names a template's root carries.
bool rootCarries(engine::Engine& e, const engine::Template& t, const std::string& cls) {
    // The comparison is by exact name as the engine's type registry gives it, and only on the
    // root: the right component on a child object does not count.
    for (const auto& c : t.root().components())
        if (e.types().nameOf(*c) == cls) return true;
    return false;
}

// `atStart`: the boot itself instantiates it (the first menu, its camera), so it is loaded now.
void checkTemplate(engine::Engine& e, const TemplateRef& t, const std::string& where, const char* cls,
                   std::vector<std::string>& problems, bool atStart = false) {
    // Otherwise a template that waits for its first use is only known to name a file here: what
    // its root carries is checked by --check-content, which loads everything at once.
    if (t.pending() && !atStart) return;
    // With no template there is no root to look at, so this one problem is reported and the class
    // test is skipped.
    if (!t) {
        problems.push_back("config.json: " + where + " is not set");
        return;
    }
    // A null cls asks only that the template is set.
    if (cls && !rootCarries(e, *t, cls))
        problems.push_back("config.json: " + where + " (" + t.path() + ") has no " + cls + " on its root");
}

template <class T>
void checkLength(const std::vector<T>& list, std::size_t need, const std::string& where,
                 std::vector<std::string>& problems) {
    // Only too few entries are a problem. A list of 8 where 10 are needed reports "gamePlay.Level
    // has 8 entries, 10 needed", while 12 entries pass.
    if (list.size() < need)
        problems.push_back("config.json: " + where + " has " + std::to_string(list.size()) + " entries, " +
                           std::to_string(need) + " needed");
}

}  // namespace

void checkConfig(engine::Engine& e, std::vector<std::string>& problems) {
    std::string error;
    // A folder without the configuration (engine-only content) has nothing of the game to check.
    if (!e.content().resolve("config.json", error)) return;
    auto cfg = e.content().loadAs<GlobalInfo>("config.json", error);
    // Nothing below can be checked without the configuration, so this failure ends the run. The
    // loader's own message is preferred, and the general one is used only when it left none.
    if (!cfg) {
        problems.push_back(error.empty() ? "config.json: cannot be loaded" : error);
        return;
    }
    const GameGUI& g = cfg->gameGUI;
    // Each screen is paired with the class that must sit on its template's root. Both level
    // selection screens share one class.
    const std::pair<const TemplateRef*, const char*> screens[] = {
        {&g.mainMenuScreen, "MainMenuHandler"},
        {&g.levelSelectionScreen, "LevelSelectionHandler"},
        {&g.chinocklevelSelectionScreen, "LevelSelectionHandler"},
        {&g.settings, "Settings"},
        {&g.modeSelectScreen, "ModeHandler"},
        {&g.LoadingScreen, "LoadingGameHandler"},
        {&g.ObjectiveScreen, "ObjectivesHandler"},
        {&g.gamePlayManager, "GamePlayManager"},
        {&g.pauseScreen, "PauseHandler"},
        {&g.LevelCompleteScreen, "LevelCompleteHandler"},
        {&g.LevelFailScreen, "LevelFailHandler"},
        {&g.congratulationsScreen, "CongratulationsHandler"},
        {&g.DailyRewardScreen, "DailyRewardHandler"},
        {&g.GarageHandlerScreen, "GarageHandler"},
        {&g.bikeGamePlayManager, "BikeGameManager"},
    };
    // These names are matched to the table above by position, so a screen added to one must be
    // added at the same place in the other. Otherwise a problem would be reported under the wrong
    // field, or the loop would read past the shorter array.
    static constexpr const char* kScreenFields[] = {"mainMenuScreen",
                                                    "levelSelectionScreen",
                                                    "chinocklevelSelectionScreen",
                                                    "settings",
                                                    "modeSelectScreen",
                                                    "LoadingScreen",
                                                    "ObjectiveScreen",
                                                    "gamePlayManager",
                                                    "pauseScreen",
                                                    "LevelCompleteScreen",
                                                    "LevelFailScreen",
                                                    "congratulationsScreen",
                                                    "DailyRewardScreen",
                                                    "GarageHandlerScreen",
                                                    "bikeGamePlayManager"};
    // The main menu is recognised by its address in the configuration, and it is the only screen
    // here that is loaded at once.
    for (std::size_t i = 0; i < std::size(screens); ++i)
        checkTemplate(e, *screens[i].first, std::string("gameGUI.") + kScreenFields[i], screens[i].second,
                      problems, screens[i].first == &g.mainMenuScreen);

    const GamePlay& p = cfg->gamePlay;
    checkTemplate(e, p.Map, "gamePlay.Map", "EnvironmentHandler", problems);
    // The smallest length accepted for each list that holds one entry per level, so that indexes 0
    // to 9 exist in all of them.
    constexpr std::size_t kLevels = 10;
    checkLength(p.Level, kLevels, "gamePlay.Level", problems);
    checkLength(p.ChinockLevel, kLevels, "gamePlay.ChinockLevel", problems);
    // The loop follows the real size rather than kLevels: a short list is not read past its end,
    // and in a list of 12 the entries 10 and 11 are checked too.
    for (std::size_t i = 0; i < p.Level.size(); ++i)
        checkTemplate(e, p.Level[i].Mission, "gamePlay.Level[" + std::to_string(i) + "].Mission",
                      "MissionHandler", problems);
    for (std::size_t i = 0; i < p.ChinockLevel.size(); ++i)
        checkTemplate(e, p.ChinockLevel[i].ChinockMission,
                      "gamePlay.ChinockLevel[" + std::to_string(i) + "].ChinockMission", "MissionHandler",
                      problems);
    checkLength(p.Vehicles, 4, "gamePlay.Vehicles", problems);
    for (std::size_t i = 0; i < p.Vehicles.size(); ++i) {
        const std::string slot = "gamePlay.Vehicles[" + std::to_string(i) + "].";
        const VehiclePack& v = p.Vehicles[i];
        // Every slot the garage can select needs a car, a truck and a bike; Chinook slots are fixed.
        checkTemplate(e, v.Car, slot + "Car", "CarController", problems);
        checkTemplate(e, v.Truck, slot + "Truck", "CarController", problems);
        checkTemplate(e, v.Bike, slot + "Bike", "PlayerResources", problems);
        // Only slots 0 and 3 must have a Chinock; in the others it may stay unset without being
        // reported.
        if (i == 0 || i == 3) checkTemplate(e, v.Chinock, slot + "Chinock", "PlayerResources", problems);
    }
    const GameOptions& o = cfg->gameOptions;
    // Positions and rotations are separate lists, so each is measured on its own: a full list of
    // positions says nothing about the rotations.
    checkLength(o.InitialPosition, kLevels, "gameOptions.InitialPosition", problems);
    checkLength(o.InitialRotation, kLevels, "gameOptions.InitialRotation", problems);
    checkLength(o.ChinockPosition, kLevels, "gameOptions.ChinockPosition", problems);
    checkLength(o.ChinockRotation, kLevels, "gameOptions.ChinockRotation", problems);
    // The final true makes this camera load now. The car camera below does not pass it, so while
    // it is still pending its root is not examined here.
    checkTemplate(e, cfg->cameraOptions.SimpleCam, "cameraOptions.SimpleCam", "Camera", problems, true);
    checkTemplate(e, cfg->cameraOptions.CarControllerCam, "cameraOptions.CarControllerCam", "ChaseCamera",
                  problems);
}

}  // namespace game
