#include "game/core/focus_pause.h"

namespace game {

void onApplicationFocusLost(engine::Engine&) {}

}  // namespace game
