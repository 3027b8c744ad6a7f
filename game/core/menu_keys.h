#pragma once

namespace engine {
class Engine;
}

namespace game {

// Gives the engine's keyboard and controller focus its two game rules: while a level is
// driven (playing, not paused, no screen on top) the arrow keys and the d-pad belong to the
// vehicle, and Escape or Start pauses the level as its pause button does.
void installMenuKeys(engine::Engine& engine);

// Whether the menus take the navigation keys now.
bool menusTakeKeys(engine::Engine& engine);

}  // namespace game
