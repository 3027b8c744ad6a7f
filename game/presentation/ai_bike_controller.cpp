/*
 * Steers an object around a closed loop of waypoints, one step per update: check the index, turn,
 * move, then test for arrival.
 */
#include "game/presentation/ai_bike_controller.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace game {

void AIBikeController::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, waypoints);
    CP_FIELD(v, movementSpeed);
    CP_FIELD(v, currentWaypointIndex);
}

void AIBikeController::update() {
    if (waypoints.empty()) {
        engine().log().warning("No waypoints assigned!");
        return;
    }
    // An index set out of range in content starts over at the first waypoint.
    if (currentWaypointIndex < 0 || currentWaypointIndex >= static_cast<int>(waypoints.size()))
        currentWaypointIndex = 0;
    engine::GameObject* target = waypoints[static_cast<std::size_t>(currentWaypointIndex)].get();
    if (!target) return;  // a waypoint gone: stand still rather than guess

    const float dt = static_cast<float>(engine().time().deltaTime);
    engine::Transform& t = gameObject().transform();
    const engine::Vec3 to = target->transform().position() - t.position();
    // At the waypoint itself there is no direction to look in, so the rotation is kept.
    if (glm::length(to) > 1e-6f) {
        const engine::Quat look = engine::lookRotation(to);
        // Turns by a share of the remaining angle: a tenth at a dt of 0.02, all of it from 0.2 up.
        t.setRotation(glm::slerp(t.rotation(), look, std::clamp(5.f * dt, 0.f, 1.f)));
    }
    // Moves along its own heading and not straight at the target, so it rides a curve while still
    // turning.
    t.translate(t.forward() * (movementSpeed * dt));

    if (glm::distance(t.position(), target->transform().position()) < 0.5f)
        currentWaypointIndex = (currentWaypointIndex + 1) % static_cast<int>(waypoints.size());
}

}  // namespace game
