#pragma once

namespace engine {
class Engine;
}

namespace app {

class ScenarioRunner;

// route TARGET or route X Y Z (the map's route from the player vehicle to the object named
// TARGET or to a marker at that point), drive S [keys]
// (the autopilot drives the player vehicle along the active route for S seconds of game time,
// or flies the helicopter through its ring course; with keys through the bound keys alone)
// and the state field `route` (metres left on the active route, null without one).
void addRouteCommands(ScenarioRunner& runner, engine::Engine& engine);

}  // namespace app
