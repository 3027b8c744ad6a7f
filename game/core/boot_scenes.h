#pragma once
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace game {

// The scene Manager loads behind the menus and the garage.
inline constexpr const char* kGarageScene = "Garage changing";

// The scenes the game's boot needs beyond the launch scene: the game scene (build index 1)
// and the garage scene. Content without the game's configuration needs neither.
void checkBootScenes(engine::Engine& engine, std::vector<std::string>& problems);

}  // namespace game
