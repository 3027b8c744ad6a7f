/*
 * Follows a target from behind with its own smoothed heading. Each late update eases that heading
 * towards the target's, sets the eye back along it and up, lets the lens helper adjust the eye if
 * there is a camera, and then looks at a point above the target. Only the heading is taken from
 * the target's rotation, so its lean and pitch do not tilt the view.
 */
#include "packages/motorcycle/bike_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/camera.h"

namespace motorcycle {

void BikeChaseCamera::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, target);
    CP_FIELD(v, distance);
    CP_FIELD(v, height);
    CP_FIELD(v, lookAtHeight);
    CP_FIELD(v, headingLag);
    CP_FIELD(v, pullOutSpeed);
}

// Takes the target's heading at once, so the camera does not swing round from 0 at the beginning.
void BikeChaseCamera::start() {
    if (engine::GameObject* t = target.get()) heading_ = engine::headingOf(t->transform().rotation());
    placed_ = true;
}

void BikeChaseCamera::lateUpdate() {
    engine::GameObject* t = target.get();
    if (!t) return;
    const float dt = static_cast<float>(engine().time().deltaTime);
    const float wanted = engine::headingOf(t->transform().rotation());
    if (!placed_) heading_ = wanted;
    float delta = std::fmod(wanted - heading_ + 540.f, 360.f) - 180.f;
    // At 60 frames a second and a lag of 0.25 s, about a fifteenth of the gap is closed each
    // frame. The cap at 1 keeps a long frame from overshooting.
    heading_ += delta * std::min(1.f, dt / std::max(0.01f, headingLag));
    const float h = heading_ * 0.017453292f;
    const engine::Vec3 back(-std::sin(h), 0, -std::cos(h));
    const engine::Vec3 focus = t->transform().position() + engine::Vec3(0, lookAtHeight, 0);
    engine::Vec3 eye = t->transform().position() + back * distance + engine::Vec3(0, height, 0);
    // Pull in rather than show the inside of a wall or a car: the same rule as the car's camera.
    if (auto* cam = gameObject().getComponent<engine::Camera>())
        eye = lens_.eye(*cam, *t, focus, eye, pullOutSpeed, dt);
    engine::Transform& self = gameObject().transform();
    self.setPosition(eye);
    const engine::Vec3 dir = focus - eye;
    if (glm::length(dir) > 1e-4f) self.setRotation(engine::lookRotation(glm::normalize(dir)));
}

}  // namespace motorcycle
