#pragma once

namespace engine {
class TypeRegistry;
}

namespace minimap {

// The minimap package: the route, the route follower's driver, the map camera and renderer.
void registerTypes(engine::TypeRegistry& t);

}  // namespace minimap
