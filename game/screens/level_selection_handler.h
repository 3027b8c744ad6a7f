#pragma once
#include "game/core/popup_screen.h"

namespace game {

// The level selection of one game mode: ten levels on paged scroll views.
class LevelSelectionHandler : public PopupScreen {
public:
    void reflect(engine::FieldVisitor& v) override { PopupScreen::reflect(v); }
};

}  // namespace game
