#pragma once

namespace engine {
class Engine;
}

namespace game {

// Manager with its static operations (for controls bound in templates and the scenario's
// "call"), the vehicles' PlayerResources, and the loader of the configuration asset.
void registerCoreTypes(engine::Engine& engine);

}  // namespace game
