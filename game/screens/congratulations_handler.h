#pragma once
#include "game/core/popup_screen.h"

namespace game {

// The congratulations screen between a finished level and the level-complete screen.
class CongratulationsHandler : public PopupScreen {
public:
    void reflect(engine::FieldVisitor& v) override { PopupScreen::reflect(v); }
};

}  // namespace game
