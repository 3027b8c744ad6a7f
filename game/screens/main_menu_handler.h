#pragma once
#include "game/core/popup_screen.h"

namespace game {

// The main menu: coins, the displayed vehicle, play, settings, daily reward, rate us, privacy, quit.
class MainMenuHandler : public PopupScreen {
public:
    void reflect(engine::FieldVisitor& v) override { PopupScreen::reflect(v); }
};

}  // namespace game
