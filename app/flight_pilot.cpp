#include "app/flight_pilot.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

// Metres of height error that ask for the full climb or descent.
constexpr float kLiftSpan = 4.f;
// Degrees of heading error that ask for the full turn.
constexpr float kTurnSpan = 25.f;
// Seconds ahead the pilot reckons where the turn under way puts the nose.
constexpr float kTurnLead = 0.2f;
// Below a ring by more than this, it climbs clear of the roofs before it flies on.
constexpr float kClimbFirst = 12.f;
constexpr float kClimbingSpeed = 5.f;
// Drifting slower than this over the zone, it goes down.
constexpr float kSettledDrift = 3.f;

// How much of the speed it may keep while its nose points `errDeg` off the way to go.
float alignment(float errDeg) {
    const float c = std::max(0.f, std::cos(glm::radians(errDeg)));
    return c * c;
}

engine::Vec3 flat(engine::Vec3 v) {
    return {v.x, 0.f, v.z};
}

}  // namespace

FlightWish FlightPilot::fly(const FlightState& s, const FlightGoal& g) const {
    FlightWish w;
    const float h = glm::radians(s.headingDeg);
    const engine::Vec3 fwd(std::sin(h), 0.f, std::cos(h));
    w.forwardSpeed = glm::dot(s.velocity, fwd);
    const engine::Vec3 to = flat(g.point - s.position);
    const float dist = glm::length(to);

    engine::Vec3 aim = g.point;
    engine::Vec3 axis = flat(g.axis);
    if (!g.land && glm::length(axis) > 1e-3f) {
        axis = glm::normalize(axis);
        float along = glm::dot(to, axis);
        // Through from the side it is on: a ring fires flown either way.
        if (along < 0) {
            axis = -axis;
            along = -along;
        }
        const float off = glm::length(to - axis * along);
        // Far off the ring's axis, it aims first at a point on the axis before the ring, so
        // that it passes straight through.
        aim = g.point - axis * std::min(0.5f * along, 2.f * off);
    }
    const engine::Vec3 toAim = flat(aim - s.position);
    const float aimDist = glm::length(toAim);
    float err = 0;
    if (aimDist > 0.5f) err = engine::wrapDegrees(glm::degrees(std::atan2(toAim.x, toAim.z)) - s.headingDeg);
    const float turn = std::clamp((err - s.yawRateDeg * kTurnLead) / kTurnSpan, -1.f, 1.f);

    float speed = 0;
    if (g.land) {
        if (s.grounded && dist < 3.f * landingRadius) {
            w.landed = true;
            return w;
        }
        const float drift = glm::length(flat(s.velocity));
        // Slowing evenly to stop over the middle.
        const float stopping = std::sqrt(2.f * landingBrake * std::max(0.f, dist - 0.5f * landingRadius));
        if (dist < landingRadius) {
            speed = 0;
        } else if (std::fabs(err) > 90.f && dist < 20.f) {
            // Just past it: back up rather than turn round.
            speed = -std::min(maxBackSpeed, stopping);
        } else {
            speed = std::min(cruiseSpeed, stopping) * alignment(err);
            w.input.turn = turn;
        }
        // Straight down once it hangs still near the middle; on the way it holds its height.
        if (dist < 2.5f * landingRadius && drift < kSettledDrift) w.input.lift = -1.f;
    } else {
        const float dy = g.point.y - s.position.y;
        w.input.lift = std::clamp(dy / kLiftSpan, -1.f, 1.f);
        w.input.turn = turn;
        speed = cruiseSpeed * alignment(err);
        if (dy > kClimbFirst) speed = std::min(speed, kClimbingSpeed);
    }
    w.wantedSpeed = speed;
    w.input.forward =
        speed >= 0 ? speed / std::max(1.f, maxForwardSpeed) : speed / std::max(1.f, maxBackSpeed);
    return w;
}

}  // namespace app
