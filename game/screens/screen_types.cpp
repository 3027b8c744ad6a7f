#include "game/screens/screen_types.h"

#include "engine/core/types.h"
#include "game/screens/congratulations_handler.h"
#include "game/screens/daily_reward_handler.h"
#include "game/screens/garage_handler.h"
#include "game/screens/level_complete_handler.h"
#include "game/screens/level_fail_handler.h"
#include "game/screens/level_selection_handler.h"
#include "game/screens/loading_game_handler.h"
#include "game/screens/main_menu_handler.h"
#include "game/screens/mode_handler.h"
#include "game/screens/objectives_handler.h"
#include "game/screens/pause_handler.h"
#include "game/screens/settings.h"

namespace game {

void registerScreenTypes(engine::TypeRegistry& t) {
    t.add<MainMenuHandler>("MainMenuHandler");
    t.add<ModeHandler>("ModeHandler");
    t.add<Settings>("Settings");
    t.add<PauseHandler>("PauseHandler");
    t.op<PauseHandler>("PauseHandler", "ResumeGame", &PauseHandler::ResumeGame);
    t.add<LevelSelectionHandler>("LevelSelectionHandler");
    t.add<LoadingGameHandler>("LoadingGameHandler");
    t.add<ObjectivesHandler>("ObjectivesHandler");
    t.add<GarageHandler>("GarageHandler");
    t.add<DailyRewardHandler>("DailyRewardHandler");
    t.add<LevelCompleteHandler>("LevelCompleteHandler");
    t.add<LevelFailHandler>("LevelFailHandler");
    t.add<CongratulationsHandler>("CongratulationsHandler");
}

}  // namespace game
