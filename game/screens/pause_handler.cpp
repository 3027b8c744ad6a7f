#include "game/screens/pause_handler.h"

#include "engine/core/engine.h"
#include "game/core/manager.h"
#include "game/screens/screen_common.h"
#include "game/services/mediation_manager.h"
#include "packages/traffic/traffic_manager.h"

namespace game {

void PauseHandler::onEnable() {
    showStoredSwitches();
}
void PauseHandler::onDisable() {
    showStoredSwitches();
}

void PauseHandler::OnHide() {
    engine().destroy(gameObject());
}

void PauseHandler::ResumeGame() {
    Manager::PauseGame(false);
    playClick();
}

// The city traffic of a level and any pause screen left over go with the level.
void PauseHandler::clearLevelLeftovers() {
    engine::Engine& e = engine();
    // A restart has already built the next level: its traffic stays.
    traffic::removeTraffic(e, Manager::gameEngine().get());
    for (auto* pause : e.findObjectsOfType<PauseHandler>(true)) e.destroy(pause->gameObject());
}

void PauseHandler::RestartGame() {
    engine::Engine& e = engine();
    Manager::PreLoadAssets();
    if (Manager::config()) e.setTimeScale(Manager::config()->gameSpeed);
    ResumeGame();
    playClick();
    clearLevelLeftovers();
}

void PauseHandler::GoToMainMenu() {
    engine::Engine& e = engine();
    if (Manager::config()) e.setTimeScale(Manager::config()->gameSpeed);
    OnHide();
    Manager::StartMainMenu();
    playClick();
    clearLevelLeftovers();
    if (Mediation_Manager* ads = Mediation_Manager::Ads().get()) ads->spawnCanvas();
}

}  // namespace game
