#pragma once
// A raycast vehicle on an engine Rigidbody: each wheel is a ray from the chassis down to the
// ground with a spring, a damper and tyre friction; the chassis itself is the body's compound
// shape. Bullet types stay inside the source file.
#include <memory>

#include "engine/core/math.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

// Suspension and tyres, the same for every wheel of a vehicle.
struct VehicleTuning {
    float suspensionStiffness = 30;  // spring per kilogram of chassis: 30 sinks a car ~8 cm
    float dampingCompression = 4.4f;
    float dampingRelaxation = 5.3f;
    float frictionSlip = 2.5f;         // tyre grip; about 1 is ice, 3 a sticky tyre
    float rollInfluence = 0.05f;       // 0: side forces never roll the chassis
    float maxSuspensionTravel = 0.3f;  // metres
    float maxSuspensionForce = 1e6f;   // newtons
};

struct WheelSetup {
    Vec3 connection{0.f};  // top of the suspension in the body's object space (+Z forward, +X right, Y up)
    float radius = 0.35f;
    float restLength = 0.3f;  // metres of suspension below the connection at rest
    bool front = false;
};

struct WheelState {
    bool contact = false;
    float suspensionLength = 0;  // metres, connection to hub
    float grip = 1;              // 1 rolling, towards 0 the tyre slides
    Vec3 contactPoint{0.f};
    Vec3 contactNormal{0.f, 1.f, 0.f};
};

class RaycastVehicle {
  public:
    // The vehicle acts on `chassis` in `world` whenever that body is in the world, each step
    // before Bullet integrates.
    RaycastVehicle(PhysicsWorld& world, Rigidbody& chassis, const VehicleTuning& tuning);
    ~RaycastVehicle();
    RaycastVehicle(const RaycastVehicle&) = delete;
    RaycastVehicle& operator=(const RaycastVehicle&) = delete;

    int addWheel(const WheelSetup& w);
    int wheelCount() const;
    // Radians about the chassis up axis; positive turns the wheel to the right.
    void setSteering(int wheel, float radians);
    void setEngineForce(int wheel, float newtons);
    // Newton-seconds per step the brake may take off the rolling speed.
    void setBrake(int wheel, float impulse);
    void setFrictionSlip(int wheel, float slip);
    WheelState wheel(int i) const;
    // Metres per second along the chassis forward axis.
    float forwardSpeed() const;
    // Springs back at rest length (after a teleport).
    void resetSuspension();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
