#pragma once

#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

class ScenarioRunner;

// Registers every behaviour type and asset loader of the engine, the packages and the game.
void registerEverything(engine::Engine& engine);
// Adds the scenario commands and state fields that the engine's parts and the game provide.
void extendScenario(ScenarioRunner& runner, engine::Engine& engine);
// Content checks beyond templates and scenes (the configuration record, instantiation).
void checkGameContent(engine::Engine& engine, std::vector<std::string>& problems);
// The scenes boot needs are listed and load: the launch scene and what the game needs.
void checkBootScenes(engine::Engine& engine, std::vector<std::string>& problems);

}  // namespace app
