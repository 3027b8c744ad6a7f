#include "game/gameplay/gameplay_types.h"

#include "engine/core/types.h"
#include "game/gameplay/bike_game_manager.h"
#include "game/gameplay/camrotate.h"
#include "game/gameplay/checkpoint.h"
#include "game/gameplay/controls_script.h"
#include "game/gameplay/environment_handler.h"
#include "game/gameplay/game_play_manager.h"
#include "game/gameplay/game_ui.h"
#include "game/gameplay/helicopter_camera.h"
#include "game/gameplay/mission_handler.h"
#include "game/gameplay/pinch_zoom.h"

namespace game {

void registerGameplayTypes(engine::TypeRegistry& t) {
    t.add<MissionHandler>("MissionHandler");
    t.add<ControlsScript>("ControlsScript");
    t.add<Checkpoint>("Checkpoint");
    t.add<EnvironmentHandler>("EnvironmentHandler");
    t.add<GamePlayManager>("GamePlayManager")
        .op("GamePaused", &GamePlayManager::GamePaused)
        .op("startEngine", &GamePlayManager::startEngine);
    t.add<BikeGameManager>("BikeGameManager")
        .op("GamePaused", &BikeGameManager::GamePaused)
        .op("ResumeGame", &BikeGameManager::ResumeGame)
        .op("startEngine", &BikeGameManager::startEngine);

    // Map view
    t.add<GameUI>("GameUI").op("ShowBigMap", &GameUI::ShowBigMap).op("HideBigMap", &GameUI::HideBigMap);
    t.add<PinchZoom>("PinchZoom");

    // Cameras
    t.add<camrotate>("camrotate").op("istouch", &camrotate::istouch);
    t.add<HelicopterCamera>("HelicopterCamera");
}

}  // namespace game
