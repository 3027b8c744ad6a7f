#pragma once
#include "game/core/popup_screen.h"

namespace game {

// The settings screen: music, sound and the steering input.
class Settings : public PopupScreen {
public:
    void reflect(engine::FieldVisitor& v) override { PopupScreen::reflect(v); }
};

}  // namespace game
