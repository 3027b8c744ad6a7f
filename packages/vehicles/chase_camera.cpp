#include "packages/vehicles/chase_camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "packages/vehicles/camera_lens.h"
#include "packages/vehicles/vehicle_scene.h"
#include "packages/vehicles/vehicle_sound.h"

namespace vehicles {

namespace {

// The extent of the solid colliders under `root`, in the root's own axes (origin at the root).
bool colliderBounds(const engine::GameObject& root, engine::Vec3& lo, engine::Vec3& hi) {
    // Starts inverted so the first corner replaces both ends; when the result is false, lo and hi
    // hold no usable extent.
    lo = engine::Vec3(std::numeric_limits<float>::max());
    hi = -lo;
    bool any = false;
    const engine::Transform& rt = root.transform();
    const engine::Quat toRoot = glm::inverse(rt.rotation());
    for (const engine::Collider* c : root.getComponentsInChildren<engine::Collider>()) {
        if (c->isTrigger()) continue;
        engine::Vec3 half;
        if (auto* b = dynamic_cast<const engine::BoxCollider*>(c))
            half = b->size() * 0.5f;
        else if (auto* s = dynamic_cast<const engine::SphereCollider*>(c))
            half = engine::Vec3(s->radius());
        else if (auto* k = dynamic_cast<const engine::CapsuleCollider*>(c)) {
            half = engine::Vec3(k->radius());
            half[k->direction()] = std::max(k->radius(), k->height() * 0.5f);
        } else
            continue;
        const engine::Transform& t = c->gameObject().transform();
        const engine::Vec3 scale = t.lossyScale();
        for (int i = 0; i < 8; ++i) {
            const engine::Vec3 corner((i & 1 ? 1.f : -1.f) * half.x, (i & 2 ? 1.f : -1.f) * half.y,
                                      (i & 4 ? 1.f : -1.f) * half.z);
            const engine::Vec3 world = t.position() + t.rotation() * ((c->center() + corner) * scale);
            // Only the root's position and rotation are undone, not its scale, so the extent stays
            // in world units.
            const engine::Vec3 local = toRoot * (world - rt.position());
            lo = glm::min(lo, local);
            hi = glm::max(hi, local);
        }
        any = true;
    }
    return any;
}

}  // namespace

void ChaseCamera::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, autoFocus);
    CP_FIELD(v, thirdPersonDistance);
    CP_FIELD(v, thirdPersonHeight);
    CP_FIELD(v, minimumFov);
    CP_FIELD(v, fovGain);
    CP_FIELD(v, fovSpeed);
    CP_FIELD(v, rotationLag);
    CP_FIELD(v, heightLag);
    CP_FIELD(v, clearance);
    CP_FIELD(v, pullOutSpeed);
    CP_FIELD(v, shakeSeconds);
    CP_FIELD(v, shakePerBlow);
    CP_FIELD(v, maxShake);
    CP_FIELD(v, target);
}

engine::GameObject* ChaseCamera::followed() const {
    // A set but inactive target gives null rather than the fallback, so the camera stays put
    // instead of jumping to another vehicle.
    if (engine::GameObject* t = target.get()) return t->activeInHierarchy() ? t : nullptr;
    // Never another car of the scene (the protocol car, traffic).
    auto* scene = engine().findService<VehicleScene>();
    return scene ? scene->activePlayerVehicle() : nullptr;
}

void ChaseCamera::focusOn(const engine::GameObject& t) {
    distance_ = thirdPersonDistance;
    height_ = thirdPersonHeight;
    engine::Vec3 lo, hi;
    if (!autoFocus || !colliderBounds(t, lo, hi)) return;
    // Far enough back to see the whole vehicle and some road ahead of it, high enough to see
    // over its roof.
    const engine::Vec3 size = hi - lo;
    // Colliders 2 wide and 4 long with their top at 1.5 give 4 * 1.1 + 2 = 6.4 back and 1.5 * 0.6
    // + 1 = 1.9 up.
    distance_ = std::max(size.z, size.x) * 1.1f + 2.f;
    height_ = hi.y * 0.6f + 1.f;
}

engine::Vec3 ChaseCamera::shakeFor(const engine::GameObject& t, const engine::Transform& self) const {
    const auto* sound = t.getComponent<VehicleSound>();
    if (!sound || sound->lastBlowAt() < 0 || !(shakeSeconds > 0)) return engine::Vec3(0.f);
    const float age = static_cast<float>(engine().time().time - sound->lastBlowAt());
    if (age < 0 || age >= shakeSeconds) return engine::Vec3(0.f);
    const float amp = std::min(maxShake, sound->lastBlow() * shakePerBlow) * (1.f - age / shakeSeconds);
    return self.right() * (amp * std::sin(age * 70.f)) + self.up() * (0.6f * amp * std::cos(age * 53.f));
}

void ChaseCamera::lateUpdate() {
    engine::GameObject* t = followed();
    if (!t) {
        // Holding still, it follows nothing: no thin prop is in the way of anything.
        if (auto* cam = gameObject().getComponent<engine::Camera>()) cam->clearFollowedPoint();
        return;
    }
    const float dt = static_cast<float>(engine().time().deltaTime);
    const engine::Transform& tt = t->transform();
    const bool snap = last_.get() != t;
    last_ = engine::Ref<engine::GameObject>(t);
    focusOn(*t);

    const float heading = engine::headingOf(tt.rotation());
    const engine::Vec3 origin = tt.position();
    if (snap) {
        yaw_ = heading;
        y_ = origin.y + height_;
        yawVelocity_ = yVelocity_ = 0;
    } else {
        yaw_ = engine::smoothDampAngle(yaw_, heading, yawVelocity_, rotationLag, dt);
        y_ = engine::smoothDamp(y_, origin.y + height_, yVelocity_, heightLag, dt);
    }

    // Look at a point over the vehicle so the road ahead shows above it.
    const engine::Vec3 focus = origin + engine::Vec3(0, height_ * 0.45f, 0);
    const float r = glm::radians(yaw_);
    const engine::Vec3 wanted =
        engine::Vec3(origin.x, y_, origin.z) - engine::Vec3(std::sin(r), 0, std::cos(r)) * distance_;
    // The view widens first: the lens keeps clear with the rectangle it draws with.
    if (auto* cam = gameObject().getComponent<engine::Camera>()) {
        const auto* body = t->getComponent<engine::Rigidbody>();
        const float kmh = body ? glm::length(body->velocity()) * 3.6f : 0.f;
        cam->setFieldOfView(minimumFov + fovGain * std::clamp(kmh / std::max(fovSpeed, 1.f), 0.f, 1.f));
    }
    placeLens(*t, focus, wanted, snap, dt);
    // A short shake after a blow, across and up the view; the lens's clearance covers it.
    engine::Transform& self = gameObject().transform();
    shake_ = shakeFor(*t, self);
    if (shake_ != engine::Vec3(0.f)) self.setPosition(self.position() + shake_);
}

void ChaseCamera::placeLens(const engine::GameObject& t, engine::Vec3 focus, engine::Vec3 wanted, bool snap,
                            float dt) {
    engine::Transform& self = gameObject().transform();
    auto* world = engine().findService<engine::PhysicsWorld>();
    auto* cam = gameObject().getComponent<engine::Camera>();
    if (!world || !cam) {
        reach_ = glm::length(wanted - focus);
        self.setPosition(wanted);
        self.setRotation(engine::lookRotation(focus - wanted));
        return;
    }
    const LensSweep sweep(*world, &t, lensRadius(*cam, screenAspect(*cam), clearance));
    // Swing round a point just over the roof, so that a camera pulled all the way in looks down
    // on the vehicle instead of out from inside it.
    engine::Vec3 lo, hi;
    const float roof = colliderBounds(t, lo, hi) ? t.transform().position().y + hi.y : focus.y;
    const engine::Vec3 pivot = sweep.raise(focus, std::max(0.f, roof - focus.y) + lensRadius(*cam, 1, 0));
    const engine::Vec3 ray = wanted - pivot;
    const float full = glm::length(ray);
    const float allowed = sweep.reach(pivot, wanted);
    reach_ = easeReach(reach_, allowed, pullOutSpeed, dt, snap);

    const engine::Vec3 dir = full > 1e-4f ? ray / full : engine::Vec3(0, 0, -1);
    self.setPosition(pivot + dir * reach_);
    self.setRotation(engine::lookRotation(focus - self.position()));
    cam->setFollowedPoint(focus);
}

}  // namespace vehicles
