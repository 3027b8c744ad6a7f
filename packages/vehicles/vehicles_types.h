#pragma once

namespace engine {
class TypeRegistry;
}

namespace vehicles {

// The vehicle package: car controller, chase camera, siren, skidmarks, sounds.
void registerTypes(engine::TypeRegistry& t);

}  // namespace vehicles
