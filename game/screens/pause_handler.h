#pragma once
#include "game/screens/settings_panel.h"

namespace game {

// The pause screen a play screen puts up while the game is paused: the settings, resume,
// restart and back to the main menu.
class PauseHandler : public SettingsPanel {
  public:
    void onEnable() override;
    void onDisable() override;
    void OnHide() override;
    void ResumeGame();
    void RestartGame();
    void GoToMainMenu();

  private:
    void clearLevelLeftovers();
};

}  // namespace game
