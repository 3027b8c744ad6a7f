#pragma once
#include "game/core/popup_screen.h"

namespace game {

// The daily reward screen: the prize calendar and the coin balance.
class DailyRewardHandler : public PopupScreen {
public:
    void reflect(engine::FieldVisitor& v) override { PopupScreen::reflect(v); }
};

}  // namespace game
