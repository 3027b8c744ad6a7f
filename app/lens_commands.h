#pragma once

namespace engine {
class Engine;
}

namespace app {

class ScenarioRunner;

// lens watch (from the next frame on, every frame checks that no following camera's near-plane
// rectangle touches a collider but the player vehicle's own) and expect lens clear (no frame
// since did).
void addLensCommands(ScenarioRunner& runner, engine::Engine& engine);

}  // namespace app
