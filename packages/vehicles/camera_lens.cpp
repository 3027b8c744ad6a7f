/*
 * Finds how far a ball around the camera lens can move before it meets solid geometry, by sweeping
 * a sphere through Bullet's world. The sweep and the near-plane check share one rule, `passable`,
 * for what the lens ignores, applied before Bullet's exact collision test. `LensPull::eye` sizes
 * the ball from the camera, builds a `LensSweep` for the frame and eases its kept distance towards
 * the result. `nearPlaneTouch` asks the same question with a thin box and no sweep, so it can
 * check the outcome independently.
 */
#include "packages/vehicles/camera_lens.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/render_scene.h"

namespace vehicles {

namespace {

// Bodies and static geometry; never zones.
constexpr int kSolidMask = engine::PhysicsWorld::kGroupBody | engine::PhysicsWorld::kGroupStatic;

// Whether the lens may pass through this Bullet object: the followed vehicle's own parts, and
// thin props.
bool passable(const btCollisionObject* o, const engine::GameObject* own) {
    // With a null `own` no object counts as the vehicle's, so only the tag test below can let one
    // through.
    if (const engine::Rigidbody* rb = engine::PhysicsWorld::rigidbodyOf(o)) {
        const engine::GameObject& g = rb->gameObject();
        return own && (&g == own || g.isChildOf(*own));
    }
    if (const engine::Collider* c = engine::PhysicsWorld::colliderOf(o)) {
        if (c->compareTag(kThinPropTag)) return true;
        const engine::GameObject& g = c->gameObject();
        return own && (&g == own || g.isChildOf(*own));
    }
    return false;
}

btVector3 bt(engine::Vec3 v) {
    return btVector3(v.x, v.y, v.z);
}

// Filtering here rather than on the result matters: the callback keeps only the closest hit, so an
// ignored part in front would hide the wall behind it.
struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(engine::Vec3 a, engine::Vec3 b, const engine::GameObject* o)
        : ClosestConvexResultCallback(bt(a), bt(b)), own(o) {
        m_collisionFilterMask = kSolidMask;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ClosestConvexResultCallback::needsCollision(proxy) &&
               !passable(static_cast<const btCollisionObject*>(proxy->m_clientObject), own);
    }
    const engine::GameObject* own;
};

struct TouchCallback final : btCollisionWorld::ContactResultCallback {
    explicit TouchCallback(const engine::GameObject* o) : own(o) { m_collisionFilterMask = kSolidMask; }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ContactResultCallback::needsCollision(proxy) &&
               !passable(static_cast<const btCollisionObject*>(proxy->m_clientObject), own);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet can also report pairs that are near but still apart, with a positive distance;
        // only real overlap counts, and the first one found is kept.
        if (cp.getDistance() >= 0 || touched) return 0;
        // The probe is one of the two; the other is what it touched.
        const btCollisionObject* other =
            a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
        if (const engine::Rigidbody* rb = engine::PhysicsWorld::rigidbodyOf(other))
            touched = &rb->gameObject();
        else if (const engine::Collider* c = engine::PhysicsWorld::colliderOf(other))
            touched = &c->gameObject();
        return 0;
    }
    const engine::GameObject* own;
    const btCollisionObject* probe = nullptr;
    const engine::GameObject* touched = nullptr;
};

}  // namespace

// The distance from the eye to a corner of the near plane. With near 0.3, a field of view of 60
// degrees and aspect 16:9, the halves are about 0.173 and 0.308, giving 0.46 before the margin.
float lensRadius(const engine::Camera& cam, float aspect, float margin) {
    const float n = cam.nearClip();
    const float halfH = n * std::tan(glm::radians(cam.fieldOfView()) * 0.5f);
    const float halfW = halfH * std::max(aspect, 0.1f);
    return std::sqrt(n * n + halfH * halfH + halfW * halfW) + margin;
}

float screenAspect(const engine::Camera& cam) {
    if (auto* scene = cam.engine().findService<engine::RenderScene>()) return cam.aspect(scene->sizeFor(cam));
    return 16.f / 9.f;
}

LensSweep::LensSweep(engine::PhysicsWorld& world, const engine::GameObject* own, float radius)
    : world_(world), own_(own), radius_(radius) {
    // Done once here, before any query; `reach` and `raise` do not sync again.
    world_.sync();
}

// A 6 m path first touched at fraction 0.5 gives 2.99 m. A ball already blocked at the start gives
// 0, never a negative distance.
float LensSweep::reach(engine::Vec3 from, engine::Vec3 to) const {
    const float full = glm::length(to - from);
    if (full < 1e-3f) return full;
    btSphereShape lens(radius_);
    btTransform a, b;
    a.setIdentity();
    b.setIdentity();
    a.setOrigin(bt(from));
    b.setOrigin(bt(to));
    SweepCallback hit(from, to, own_);
    world_.dynamicsWorld().convexSweepTest(&lens, a, b, hit);
    if (!hit.hasHit()) return full;
    // A centimetre short of the contact: the ball then stands clear, not touching.
    return std::max(0.f, full * hit.m_closestHitFraction - 0.01f);
}

// `above` should not be negative, since `reach` returns a length that is always added upwards.
engine::Vec3 LensSweep::raise(engine::Vec3 from, float above) const {
    const engine::Vec3 top = from + engine::Vec3(0, above, 0);
    return from + engine::Vec3(0, reach(from, top), 0);
}

engine::Vec3 LensPull::eye(engine::Camera& cam, const engine::GameObject& own, engine::Vec3 focus,
                           engine::Vec3 wanted, float outSpeed, float dt) {
    pulledIn_ = false;
    cam.setFollowedPoint(focus);
    auto* world = cam.engine().findService<engine::PhysicsWorld>();
    const engine::Vec3 line = wanted - focus;
    const float len = glm::length(line);
    // Also keeps the division by `len` below away from zero. `reach_` is left as it was, so easing
    // resumes from the old distance.
    if (!world || len < 0.01f) return wanted;
    const LensSweep sweep(*world, &own, lensRadius(cam, screenAspect(cam), 0.1f));
    // From 3 m with 6 m clear, an `outSpeed` of 2 and a `dt` of 0.02 give 3.04 m; if only 2 m were
    // clear it would be 2 m at once.
    reach_ = easeReach(reach_, sweep.reach(focus, wanted), outSpeed, dt, reach_ < 0);
    pulledIn_ = reach_ < len - 1e-3f;
    return focus + line / len * reach_;
}

const engine::GameObject* nearPlaneTouch(engine::PhysicsWorld& world, const engine::Camera& cam, float aspect,
                                         const engine::GameObject* own) {
    world.sync();
    const engine::Transform& t = cam.gameObject().transform();
    const float n = cam.nearClip();
    const float halfH = n * std::tan(glm::radians(cam.fieldOfView()) * 0.5f);
    // The rectangle as a box a millimetre deep.
    btBoxShape rect(btVector3(halfH * aspect, halfH, 0.0005f));
    // Keeps Bullet's collision margin from padding a box this thin.
    rect.setMargin(0);
    // Never added to the world; it lives only for this one query.
    btCollisionObject probe;
    probe.setCollisionShape(&rect);
    btTransform pose;
    const engine::Quat q = t.rotation();
    pose.setRotation(btQuaternion(q.x, q.y, q.z, q.w));
    pose.setOrigin(bt(t.position() + t.forward() * n));
    probe.setWorldTransform(pose);
    TouchCallback touch(own);
    // Must be set before the test, as the callback uses it to tell which side of a contact is the
    // other object.
    touch.probe = &probe;
    world.dynamicsWorld().contactTest(&probe, touch);
    return touch.touched;
}

}  // namespace vehicles
