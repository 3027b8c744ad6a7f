#pragma once
#include "game/core/popup_screen.h"

namespace game {

// The objectives screen: types the level's objective and offers the play button.
class ObjectivesHandler : public PopupScreen {
public:
    void reflect(engine::FieldVisitor& v) override { PopupScreen::reflect(v); }
};

}  // namespace game
