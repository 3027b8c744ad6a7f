#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Cutscenes, fades, indicators and the small scene behaviours.
void registerPresentationTypes(engine::TypeRegistry& t);

}  // namespace game
