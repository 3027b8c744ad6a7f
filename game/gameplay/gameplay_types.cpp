#include "game/gameplay/gameplay_types.h"

#include "engine/core/types.h"
#include "game/gameplay/bike_game_manager.h"
#include "game/gameplay/checkpoint.h"
#include "game/gameplay/controls_script.h"
#include "game/gameplay/environment_handler.h"
#include "game/gameplay/game_play_manager.h"
#include "game/gameplay/mission_handler.h"

namespace game {

void registerGameplayTypes(engine::TypeRegistry& t) {
    t.add<MissionHandler>("MissionHandler");
    t.add<ControlsScript>("ControlsScript");
    t.add<Checkpoint>("Checkpoint");
    t.add<EnvironmentHandler>("EnvironmentHandler");
    t.add<GamePlayManager>("GamePlayManager");
    t.op<GamePlayManager>("GamePlayManager", "GamePaused", &GamePlayManager::GamePaused);
    t.add<BikeGameManager>("BikeGameManager");
    t.op<BikeGameManager>("BikeGameManager", "GamePaused", &BikeGameManager::GamePaused);
    t.op<BikeGameManager>("BikeGameManager", "ResumeGame", &BikeGameManager::ResumeGame);
}

}  // namespace game
