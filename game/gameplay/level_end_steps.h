#pragma once
// Steps that several level endings share (the zones and both play screens).

namespace engine {
class Engine;
}

namespace game {

// The city traffic of the level goes: the traffic manager's object and "TrafficHolder".
void removeLevelTraffic(engine::Engine& e);
// Skidmarks are cleared when there is a player vehicle and a skidmarks manager.
void cleanSkidmarks(engine::Engine& e);
// The mission clock stops and stores its time, when there is one.
void stopClock();

}  // namespace game
