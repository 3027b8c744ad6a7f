#pragma once

namespace engine {

class Engine;

// Registers the UI component types by name and the sprite loader.
void registerUiTypes(Engine& engine);

}  // namespace engine
