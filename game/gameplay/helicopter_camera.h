#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "packages/vehicles/camera_lens.h"

namespace engine {
class Rigidbody;
}

namespace game {

// Critically damped smoothing toward `target` within `smoothTime` seconds; `velocity` is
// carried between calls. The angle form takes the shortest way round 360 degrees.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt);

// A smooth follow camera for a flying vehicle: trails the target at a distance and height,
// turns with its heading, swings sideways under the keys and pulls back with speed on W; it
// pulls in along its line of sight rather than show the inside of anything in its way.
class HelicopterCamera : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> target;
    float distance = 20;
    float height = 5;
    float heightDamping = 2;
    float lookAtHeight = 0;
    engine::Ref<engine::Rigidbody> parentRigidbody;
    float rotationSnapTime = 0.3f;
    float distanceSnapTime = 0;
    float distanceMultiplier = 0;
    bool counterRotation = false;

    void reflect(engine::FieldVisitor& v) override;
    void start() override;
    void lateUpdate() override;

    float lateRot() const { return LateRot; }
    float usedDistanceNow() const { return usedDistance; }

  private:
    static constexpr float kPullOutSpeed = 12;  // metres a second back out once the way is clear

    float initialdistanceMultiplier = 0;
    engine::Vec3 lookAtVector{0.f};
    float usedDistance = 0;
    float wantedRotationAngle = 0, wantedHeight = 0;
    float currentRotationAngle = 0, currentHeight = 0;
    engine::Vec3 wantedPosition{0.f};
    float yVelocity = 0, zVelocity = 0;
    float LateRot = 0;
    vehicles::LensPull lens_;  // stands short of wantedPosition before geometry
};

}  // namespace game
