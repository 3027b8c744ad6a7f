#pragma once
// The vehicle package's chase camera: stays behind and above the active player vehicle,
// swinging round after it with a short lag, widening its view with speed, and pulling in along
// the line to the vehicle when anything solid but the vehicle itself (a wall, a building, a
// traffic car) would come into the picture's near-plane rectangle.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace vehicles {

class ChaseCamera : public engine::Behaviour {
  public:
    // Auto-focus: take distance and height from the vehicle's size (its colliders) instead of
    // the two fields below. The level set-up switches it off where it sets them.
    bool autoFocus = true;
    float thirdPersonDistance = 6;  // metres behind the vehicle's origin
    float thirdPersonHeight = 2;    // metres above it
    float minimumFov = 55;          // degrees, at rest; the view widens with speed from here
    float fovGain = 12;             // degrees added at `fovSpeed`
    float fovSpeed = 140;           // km/h
    float rotationLag = 0.25f;      // seconds the heading takes to catch up
    float heightLag = 0.3f;         // seconds the height takes to catch up
    float clearance = 0.1f;         // metres kept between the near-plane rectangle and anything
    float pullOutSpeed = 8;         // metres a second back out once the way is clear
    float shakeSeconds = 0.3f;      // a blow to the vehicle shakes the view this long
    float shakePerBlow = 0.012f;    // metres of shake per metre a second the blow took
    float maxShake = 0.15f;         // metres
    // The followed vehicle (the level set-up sets the spawned one); while it is inactive the
    // camera holds still. None or gone: the active player vehicle.
    engine::Ref<engine::GameObject> target;

    void reflect(engine::FieldVisitor& v) override;
    void lateUpdate() override;

    // What the camera works with this frame, after auto-focus.
    float distance() const { return distance_; }
    float height() const { return height_; }
    // The shake added to the lens this frame (zero when none).
    engine::Vec3 shake() const { return shake_; }

  private:
    engine::GameObject* followed() const;
    void focusOn(const engine::GameObject& t);
    // Stands the lens as near `wanted` as it may go with its near-plane rectangle clear of
    // everything but `t` itself, looking at `focus`.
    void placeLens(const engine::GameObject& t, engine::Vec3 focus, engine::Vec3 wanted, bool snap, float dt);

    engine::Vec3 shakeFor(const engine::GameObject& t, const engine::Transform& self) const;

    engine::Vec3 shake_{0.f};
    engine::Ref<engine::GameObject> last_;  // followed last frame: another one is snapped to
    float distance_ = 6, height_ = 2;
    float yaw_ = 0, yawVelocity_ = 0;
    float y_ = 0, yVelocity_ = 0;
    float reach_ = 0;
};

}  // namespace vehicles
