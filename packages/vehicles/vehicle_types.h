#pragma once

namespace engine {
class Engine;
}

namespace vehicles {

// Registers the vehicle package's behaviours and operations, and starts its keyboard and
// gamepad drive input.
void registerVehicleTypes(engine::Engine& engine);

}  // namespace vehicles
