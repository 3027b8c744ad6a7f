#pragma once
#include "game/core/popup_screen.h"

namespace game {

// The mode selection: ground mode (0) or Chinook mode (1).
class ModeHandler : public PopupScreen {
public:
    void reflect(engine::FieldVisitor& v) override { PopupScreen::reflect(v); }
};

}  // namespace game
