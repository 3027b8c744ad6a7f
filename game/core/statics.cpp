#include "game/core/statics.h"

#include "game/core/manager.h"
#include "game/gameplay/bike_game_manager.h"
#include "game/gameplay/checkpoint.h"
#include "game/gameplay/game_play_manager.h"
#include "game/gameplay/game_ui.h"
#include "game/gameplay/level_controller_handler.h"
#include "game/gameplay/mission_clock.h"
#include "game/gameplay/mission_handler.h"
#include "game/presentation/cut_scene_handler.h"
#include "game/services/mediation_manager.h"
#include "game/services/player_leveler.h"

namespace game {

// The one list of the game's statics. A class that keeps a static (an `instance`, `Ads` or
// `Instace` found from anywhere, a flag shared between behaviours) adds its reset here, so a
// second game in the same process (tests boot many) starts from nothing. Constants and build
// settings need no entry.
void resetStatics() {
    Manager::resetStatics();
    GamePlayManager::instance.reset();
    BikeGameManager::instance.reset();
    Checkpoint::checkPoint_instance.reset();
    GameUI::gameUI.reset();
    Mediation_Manager::Ads.reset();
    PlayerLeveler::Instace.reset();
    CutSceneHandler::start = false;
    MissionHandler::TruckDestination = false;
    Clock::instance.reset();
    LevelController_Handler::Totaltime = 0;
    LevelController_Handler::Stoptexttimer = false;
}

}  // namespace game
