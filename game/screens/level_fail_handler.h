#pragma once
#include "game/core/popup_screen.h"

namespace game {

// The level-fail screen: retry or leave.
class LevelFailHandler : public PopupScreen {
public:
    void reflect(engine::FieldVisitor& v) override { PopupScreen::reflect(v); }
};

}  // namespace game
