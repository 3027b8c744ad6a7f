#pragma once
#include "engine/core/math.h"
#include "packages/minimap/route_path.h"
#include "packages/vehicles/player_input.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace minimap {

// Drives a car along a route through the same axes a player uses: steers towards a point
// ahead on the route, keeps a cruising speed, slows before turns, behind a body ahead and
// towards the end, and holds the car at the end with the handbrake (the brake held at rest
// would reverse). Engine-free; the caller measures the gap ahead.
class RouteFollower {
  public:
    float cruiseSpeed = 45;     // km/h on straight road
    float turnSpeed = 18;       // km/h through a right-angle turn
    float deceleration = 3.5f;  // m/s² it plans to brake with
    float stopGap = 7;          // metres kept to a body ahead (front to its nearest point)
    float arriveDistance = 2;   // metres from the end that count as there
    float maxSteerAngle = 30;   // degrees of heading error that ask for full lock

    struct Pose {
        engine::Vec3 position{0.f};
        engine::Vec3 forward{0.f, 0.f, 1.f};
        float speedKmh = 0;  // forward speed, negative backwards
    };

    // The input for this moment. `path` advances to the car's position. `gapAhead` is the
    // distance to the nearest body ahead along `aimDirection()`, or a negative value for none.
    vehicles::DriveInput drive(RoutePath& path, const Pose& pose, float gapAhead);
    // Where the car is steering to, on the ground from its position (unit length).
    engine::Vec3 aimDirection() const { return aim_; }
    bool arrived() const { return arrived_; }
    // The speed it aimed for last, km/h.
    float targetSpeed() const { return target_; }

  private:
    float turnLimit(const RoutePath& path, float speedMs) const;
    engine::Vec3 aim_{0.f, 0.f, 1.f};
    bool arrived_ = false;
    float target_ = 0;
};

// A vehicle's pose and forward speed, from its object and rigid body.
RouteFollower::Pose poseOf(const engine::GameObject& vehicle);

// The gap from `vehicle`'s front along `direction` to the nearest other body (a car, the
// player) within `range` metres; static geometry and the vehicle's own colliders do not count.
// Negative when nothing is there.
float gapAhead(engine::Engine& e, const engine::GameObject& vehicle, engine::Vec3 direction,
               float range = 30);

}  // namespace minimap
