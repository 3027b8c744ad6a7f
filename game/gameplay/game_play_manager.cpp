#include "game/gameplay/game_play_manager.h"

#include "engine/core/engine.h"
#include "game/core/manager.h"
#include "game/gameplay/play_screen_pause.h"
#include "game/services/analytics.h"
#include "game/services/mediation_manager.h"

namespace game {

engine::Ref<GamePlayManager> GamePlayManager::instance;

void GamePlayManager::start() {
    instance = engine::Ref<GamePlayManager>(this);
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
