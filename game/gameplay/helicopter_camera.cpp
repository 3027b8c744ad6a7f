#include "game/gameplay/helicopter_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "packages/vehicles/camera_lens.h"

namespace game {

void HelicopterCamera::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, target);
    CP_FIELD(v, distance);
    CP_FIELD(v, height);
    CP_FIELD(v, heightDamping);
    CP_FIELD(v, lookAtHeight);
    CP_FIELD(v, parentRigidbody);
    CP_FIELD(v, rotationSnapTime);
    CP_FIELD(v, distanceSnapTime);
    CP_FIELD(v, distanceMultiplier);
    CP_FIELD(v, counterRotation);
}

void HelicopterCamera::start() {
    initialdistanceMultiplier = distanceMultiplier;
}

void HelicopterCamera::lateUpdate() {
    engine::GameObject* t = target.get();
    if (!t) return;
    engine::Engine& e = engine();
    const engine::Input& input = e.service<engine::Input>();
    const float dt = static_cast<float>(e.time().deltaTime);
    engine::Transform& self = gameObject().transform();

    wantedHeight = t->transform().position().y + height;
    // Pulled in before geometry last frame: the height carries on from where the camera would
    // have stood, so that the pull-in does not feed back into the height smoothing.
    currentHeight = lens_.pulledIn() ? wantedPosition.y : self.position().y;
    wantedRotationAngle = t->transform().eulerAngles().y;
    currentRotationAngle = self.eulerAngles().y;

    const engine::Rigidbody* body = parentRigidbody.get();
    const float v = body ? glm::length(body->velocity()) : 0.f;
    if (counterRotation) {
        if (input.key("D") || input.key("Right"))
            LateRot += 0.333f;
        else if (input.key("A") || input.key("Left"))
            LateRot -= 0.333f;
        else
            LateRot += (0.f - LateRot) * 0.1f;
        // At rest the swing is not bounded.
        if (v > 0) {
            const float span = 50.f / (v / 20.f);
            LateRot = std::clamp(LateRot, 1.f - span, span + 1.f);
        }
    }
    currentRotationAngle = engine::smoothDampAngle(currentRotationAngle, wantedRotationAngle + LateRot,
                                                   yVelocity, rotationSnapTime, dt);
    currentHeight += (wantedHeight - currentHeight) * std::clamp(heightDamping * dt, 0.f, 1.f);
    const engine::Vec3 tp = t->transform().position();
    wantedPosition = engine::Vec3(tp.x, currentHeight, tp.z);
    distanceMultiplier = input.key("W") ? initialdistanceMultiplier : 0.f;
    usedDistance = engine::smoothDampAngle(usedDistance, distance + v * distanceMultiplier, zVelocity,
                                           distanceSnapTime, dt);
    wantedPosition += engine::quatFromEuler(engine::Vec3(0.f, currentRotationAngle, 0.f)) *
                      engine::Vec3(0.f, 0.f, -usedDistance);
    lookAtVector = engine::Vec3(0.f, lookAtHeight, 0.f);
    const engine::Vec3 look = tp + lookAtVector;
    // Never a view of the inside of a building or a hangar: the lens pulls in along the line to
    // the helicopter as the chase cameras' does, at once, and eases back out.
    auto* cam = gameObject().getComponent<engine::Camera>();
    const engine::Vec3 eye =
        cam ? lens_.eye(*cam, *t, look, wantedPosition, kPullOutSpeed, dt) : wantedPosition;
    self.setPosition(eye);
    const engine::Vec3 dir = look - eye;
    if (glm::length(dir) > 1e-5f) self.setRotation(engine::lookRotation(glm::normalize(dir)));
}

}  // namespace game
