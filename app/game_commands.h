#pragma once

namespace engine {
class Engine;
}

namespace app {

class ScenarioRunner;

// The scenario commands and state fields that read the game: expect screen, expect play,
// and the screen, play, index and vehicle fields of state.
void addGameCommands(ScenarioRunner& runner, engine::Engine& engine);

}  // namespace app
