#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// The behaviours of a running level: mission, play screens, zones, clock, cameras, map view.
void registerGameplayTypes(engine::TypeRegistry& t);

}  // namespace game
