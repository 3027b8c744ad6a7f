#include "game/gameplay/bike_game_manager.h"

#include "engine/core/engine.h"
#include "game/core/manager.h"
#include "game/gameplay/play_screen_pause.h"
#include "game/services/analytics.h"

namespace game {

engine::Ref<BikeGameManager> BikeGameManager::instance;

void BikeGameManager::start() {
    instance = engine::Ref<BikeGameManager>(this);
}

void BikeGameManager::OnGamePaused(bool isPaused) {
    if (!instance.alive()) return;
    engine().log().info("Game is Paused");
    if (!Manager::config || !Manager::config->gameGUI.pauseScreen) return;
    Manager::setUiOpacity(1);
    if (isPaused) {
        pause = showPauseScreen(engine());
        // Unlike the car screen, the bike screen makes its pause screen the current screen.
        Manager::currentScreen = pause;
    } else if (pause.alive()) {
        hidePauseScreen(engine(), pause);
    }
}

void BikeGameManager::GamePaused() {
    Manager::PauseGame(true);
    if (Manager::config) Manager::PlaySound(Manager::config->audioOptions.ButtonClickSound);
    Analytics::progression(engine(), ProgressionStatus::Start, "PausedGame");
}

void BikeGameManager::ResumeGame() {
    Manager::PauseGame(false);
    if (Manager::config) Manager::PlaySound(Manager::config->audioOptions.ButtonClickSound);
    Analytics::progression(engine(), ProgressionStatus::Start, "ResumeGame");
}

}  // namespace game
