#pragma once
// The scenario autopilot's helicopter pilot: flies through a ring along its opening's axis,
// or to a landing zone, slows over its middle and sets down. It decides from where the
// helicopter is and how it moves; it holds no state, so a key player's version of it (the
// KeyAutopilot's flight keys) may ask it as seldom as it likes.
#include "engine/core/math.h"
#include "packages/vehicles/player_input.h"

namespace app {

struct FlightState {
    engine::Vec3 position{0.f};
    engine::Vec3 velocity{0.f};
    float headingDeg = 0;
    float yawRateDeg = 0;  // degrees per second, heading increasing
    bool grounded = false;
};

struct FlightGoal {
    engine::Vec3 point{0.f};  // a ring's middle, or a landing zone's
    engine::Vec3 axis{0.f};   // the way a ring's opening faces (either sense); zero for a landing
    bool land = false;
};

// What the pilot asks: the stick as the flight controls give it, and the ground speed along
// the heading it wants (m/s, negative backwards), which a key player keeps by tapping.
struct FlightWish {
    vehicles::FlightInput input;
    float wantedSpeed = 0;
    float forwardSpeed = 0;  // the speed along the heading now
    bool landed = false;     // on the ground at a landing goal: nothing more to do
};

class FlightPilot {
  public:
    // The helicopter's own limits (its controller's tuning).
    float maxForwardSpeed = 40;
    float maxBackSpeed = 12;
    float cruiseSpeed = 28;     // through the rings
    float landingBrake = 2.f;   // m/s² the approach to a landing allows
    float landingRadius = 4.f;  // metres from the zone's middle where it may descend

    FlightWish fly(const FlightState& s, const FlightGoal& g) const;
};

}  // namespace app
