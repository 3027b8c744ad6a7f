#pragma once
#include "game/core/popup_screen.h"

namespace game {

// The garage: browse, buy and choose a vehicle, then play.
class GarageHandler : public PopupScreen {
public:
    void reflect(engine::FieldVisitor& v) override { PopupScreen::reflect(v); }
};

}  // namespace game
