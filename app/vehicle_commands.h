#pragma once
#include <string>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace app {

class ScenarioRunner;

// The kind a vehicle's controller declares (its "kind" field: "car", "truck", "bike",
// "helicopter"), or empty when no behaviour on its root declares one.
std::string vehicleKind(engine::GameObject& vehicle);

// spawn TEMPLATE X Y Z [HEADING], teleport ZONE [N] and teleport X Y Z.
void addVehicleCommands(ScenarioRunner& runner, engine::Engine& engine);

}  // namespace app
