#include "game/screens/pause_handler.h"

#include "engine/core/engine.h"
#include "game/core/manager.h"

namespace game {

void PauseHandler::OnHide() { engine().destroy(gameObject()); }

void PauseHandler::ResumeGame() {
    Manager::PauseGame(false);
    if (Manager::config) Manager::PlaySound(Manager::config->audioOptions.ButtonClickSound);
}

}  // namespace game
