#pragma once

namespace engine {
class Engine;
}

namespace game {

// The window lost focus or was minimised: a level being played pauses as if the player had
// pressed pause (without the click, the analytics event or the ad). Menus, loading, result
// screens, cutscenes and an already paused game are left alone.
void onApplicationFocusLost(engine::Engine& engine);

}  // namespace game
