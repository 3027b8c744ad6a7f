#pragma once
#include "engine/core/ref.h"
#include "game/core/popup_screen.h"

namespace game {

// The pause screen a play screen puts up under the UI root while the game is paused, and
// takes down on resume. Returns the new pause screen (or none) when pausing.
engine::Ref<PopupScreen> showPauseScreen(engine::Engine& e);
void hidePauseScreen(engine::Engine& e, engine::Ref<PopupScreen>& pause);

}  // namespace game
