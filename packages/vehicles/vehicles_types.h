#pragma once

namespace engine {
class TypeRegistry;
}

namespace vehicles {

// The vehicle package: car controller and chase camera.
void registerTypes(engine::TypeRegistry& t);

}  // namespace vehicles
