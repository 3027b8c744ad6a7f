#pragma once
// Rides its object from waypoint to waypoint in game time: it turns toward the current one,
// moves along its own forward axis, and takes the next (after the last, the first again) once
// it is within half a unit.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class AIBikeController : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::GameObject>> waypoints;
    float movementSpeed = 5;  // units per second
    int currentWaypointIndex = 0;

    void reflect(engine::FieldVisitor& v) override;
    void update() override;
};

}  // namespace game
