/*
 * Enters the gameplay behaviours in the engine's type registry, so that a class and some of its
 * methods are known by string. Each add call pairs a C++ class with a name, and the op calls
 * chained to it attach named methods to that same class. A method left out of the chain gets no
 * name here.
 */
#include "game/gameplay/gameplay_types.h"

#include "engine/core/types.h"
#include "game/gameplay/bike_game_manager.h"
#include "game/gameplay/bike_speedometer.h"
#include "game/gameplay/camrotate.h"
#include "game/gameplay/checkpoint.h"
#include "game/gameplay/controls_script.h"
#include "game/gameplay/environment_handler.h"
#include "game/gameplay/game_play_manager.h"
#include "game/gameplay/game_ui.h"
#include "game/gameplay/helicopter_camera.h"
#include "game/gameplay/level_complete_chinock.h"
#include "game/gameplay/level_controller_handler.h"
#include "game/gameplay/mission_clock.h"
#include "game/gameplay/mission_handler.h"
#include "game/gameplay/out_of_fuel.h"
#include "game/gameplay/pinch_zoom.h"
#include "game/gameplay/traffic_count.h"

namespace game {

// The strings repeat the C++ spelling exactly, odd capitals included, as in onLevelFAil and
// camrotate. The compiler does not compare the two, so renaming a class or method leaves its
// string as it was.
void registerGameplayTypes(engine::TypeRegistry& t) {
    // Mission and zones
    t.add<MissionHandler>("MissionHandler")
        .op("PlayParts", &MissionHandler::PlayParts)
        .op("ShowCutScene", &MissionHandler::ShowCutScene)
        .op("EndCutscene", &MissionHandler::EndCutscene)
        .op("LevelPlayManager", &MissionHandler::LevelPlayManager);
    t.add<ControlsScript>("ControlsScript");
    t.add<Checkpoint>("Checkpoint");
    t.add<LevelController_Handler>("LevelController_Handler");
    // Added without ops: its work is done in the overridden onTriggerEnter, a virtual call that
    // needs no name.
    t.add<LevelCompleteChinock>("LevelCompleteChinock");
    t.add<OutOfFuel>("OutOfFuel");
    t.add<TrafficCount>("TrafficCount");
    t.add<Clock>("Clock").op("stop", &Clock::stop);

    // Play screens
    t.add<GamePlayManager>("GamePlayManager")
        .op("startEngine", &GamePlayManager::startEngine)
        .op("GamePaused", &GamePlayManager::GamePaused)
        .op("onLevelComplete", &GamePlayManager::onLevelComplete)
        .op("RestartGame", &GamePlayManager::RestartGame)
        .op("onLevelFAil", &GamePlayManager::onLevelFAil)
        .op("AddScore", &GamePlayManager::AddScore)
        .op("RemoveParent", &GamePlayManager::RemoveParent);
    // This set differs from GamePlayManager's: ResumeGame is entered for the bike screen, while
    // onLevelFAil and AddScore are entered for the car screen alone.
    t.add<BikeGameManager>("BikeGameManager")
        .op("startEngine", &BikeGameManager::startEngine)
        .op("GamePaused", &BikeGameManager::GamePaused)
        .op("ResumeGame", &BikeGameManager::ResumeGame)
        .op("RestartGame", &BikeGameManager::RestartGame)
        .op("onLevelComplete", &BikeGameManager::onLevelComplete)
        .op("RemoveParent", &BikeGameManager::RemoveParent);
    t.add<BikeSpeedometer>("BikeSpeedometer");

    // Map
    t.add<EnvironmentHandler>("EnvironmentHandler");
    t.add<Environmentstatic>("Environmentstatic");

    // Map view
    t.add<GameUI>("GameUI").op("ShowBigMap", &GameUI::ShowBigMap).op("HideBigMap", &GameUI::HideBigMap);
    t.add<PinchZoom>("PinchZoom");

    // Cameras
    t.add<camrotate>("camrotate").op("istouch", &camrotate::istouch);
    t.add<HelicopterCamera>("HelicopterCamera");
}

}  // namespace game
