/*
 * Puts the stored switch states on the controls each time the screen is enabled, and unloads the
 * additive scene before starting the main menu.
 */
#include "game/screens/settings.h"

#include "engine/core/engine.h"
#include "game/core/manager.h"
#include "game/screens/screen_common.h"

namespace game {

void Settings::onEnable() {
    showStoredSwitches();
    engine().log().info("onShow");
}

void Settings::GoToMainMenu() {
    Manager::UnLoadSceneAdditive();
    Manager::StartMainMenu();
    playClick();
}

}  // namespace game
