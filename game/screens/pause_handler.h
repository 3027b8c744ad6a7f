#pragma once
#include "game/core/popup_screen.h"

namespace game {

// The pause screen a play screen puts up while the game is paused.
class PauseHandler : public PopupScreen {
public:
    void OnHide() override;
    void ResumeGame();
};

}  // namespace game
