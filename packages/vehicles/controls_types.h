#pragma once

namespace engine {
class TypeRegistry;
}

namespace vehicles {

// The on-screen driving controls and the chase camera, by the names templates use.
void registerControlsTypes(engine::TypeRegistry& t);

}  // namespace vehicles
