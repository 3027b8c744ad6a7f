#pragma once

namespace engine {

class Engine;

// Registers the engine's own component types and asset loaders with `engine`.
void registerBuiltinTypes(Engine& engine);

}  // namespace engine
