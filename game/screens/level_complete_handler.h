#pragma once
#include "game/core/popup_screen.h"

namespace game {

// The level-complete screen: coins, time and the next level.
class LevelCompleteHandler : public PopupScreen {
public:
    void reflect(engine::FieldVisitor& v) override { PopupScreen::reflect(v); }
};

}  // namespace game
