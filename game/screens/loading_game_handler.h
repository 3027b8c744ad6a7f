#pragma once
#include "game/core/popup_screen.h"

namespace game {

// The loading screen: counts to 100 % and hands over to the objectives.
class LoadingGameHandler : public PopupScreen {
public:
    void reflect(engine::FieldVisitor& v) override { PopupScreen::reflect(v); }
};

}  // namespace game
