#pragma once

namespace engine {
class Engine;
}

namespace game {

// Called by the platform when the window loses focus or is minimised (the game pauses here).
void onApplicationFocusLost(engine::Engine& engine);

}  // namespace game
