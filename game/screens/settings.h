#pragma once
#include "game/screens/settings_panel.h"

namespace game {

// The settings screen, reached from the main menu.
class Settings : public SettingsPanel {
  public:
    void onEnable() override;
    void GoToMainMenu();
};

}  // namespace game
