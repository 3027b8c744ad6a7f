#pragma once
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace game {

// Registers every behaviour of the game and the packages, with their operations, and the
// loader of the configuration asset.
void registerGameTypes(engine::Engine& engine);
// Checks the configuration asset: every screen template set and carrying its behaviour.
void checkConfig(engine::Engine& engine, std::vector<std::string>& problems);

}  // namespace game
