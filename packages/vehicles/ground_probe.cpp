/*
 * Finds the nearest solid surface along a ray in two passes. The broadphase first collects the
 * objects whose bounds the ray may cross, in no useful order; each is then tested exactly or by
 * Bullet, and the closest hit within the length is kept. Distances are in metres along the ray,
 * which holds only while the direction is a unit vector.
 */
#include "packages/vehicles/ground_probe.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace vehicles {

namespace {

// Exact distance along the ray to a box (in the box's own frame), or a negative value.
float rayBox(const btTransform& pose, const btBoxShape& box, const btVector3& from, const btVector3& dir,
             btVector3& normal) {
    // Slab test: in the box's frame each axis gives an entry and an exit distance, and the ray is
    // inside the box between the latest entry and the earliest exit.
    const btTransform inv = pose.inverse();
    const btVector3 o = inv * from;
    const btVector3 d = inv.getBasis() * dir;
    const btVector3 half = box.getHalfExtentsWithMargin();
    float tNear = -1e30f, tFar = 1e30f;
    int axis = -1;
    float side = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces would divide by nearly zero; it misses if it starts
        // outside them, otherwise the axis sets no limit.
        if (std::fabs(d[i]) < 1e-9f) {
            if (o[i] < -half[i] || o[i] > half[i]) return -1;
            continue;
        }
        float t1 = (-half[i] - o[i]) / d[i];
        float t2 = (half[i] - o[i]) / d[i];
        float s1 = -1;
        // From height 2 straight down onto a half height of 0.5, t1 is 2.5 and t2 is 1.5. The swap
        // makes 1.5 the entry, and side +1 gives a normal pointing up.
        if (t1 > t2) {
            std::swap(t1, t2);
            s1 = 1;
        }
        if (t1 > tNear) {
            tNear = t1;
            axis = i;
            side = s1;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return -1;
    }
    if (axis < 0 || tNear < 0) return -1;  // parallel to every face, or starting inside
    btVector3 n(0, 0, 0);
    n[axis] = side;
    normal = pose.getBasis() * n;
    return tNear;
}

// The objects whose bounds the ray crosses, as the broadphase finds them.
struct Candidates final : btBroadphaseRayCallback {
    // Fills in what Bullet's broadphase ray test reads from its callback: inverse direction, signs
    // and ray length. The two ends must differ, as a zero vector can't be normalised.
    Candidates(const btVector3& from, const btVector3& to) {
        btVector3 dir = to - from;
        dir.normalize();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1u : 0u;
        }
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    std::vector<const btCollisionObject*> objects;
};

}  // namespace

// Bullet's own ray test against convex shapes is iterative: on a ground slab a few hundred
// metres wide it misses or lands centimetres off, which a wheel feels as a bump every step.
// Boxes are therefore hit exactly; other shapes go through Bullet's test one by one.
std::optional<GroundHit> probeGround(engine::PhysicsWorld& world, const engine::Rigidbody& self,
                                     engine::Vec3 origin, engine::Vec3 direction, float length) {
    const btVector3 from(origin.x, origin.y, origin.z);
    const btVector3 dir(direction.x, direction.y, direction.z);
    const btVector3 to = from + dir * length;
    btDiscreteDynamicsWorld& bw = world.dynamicsWorld();
    // The body is only compared with: Bullet hands out non-const objects.
    const btCollisionObject* own = &const_cast<engine::Rigidbody&>(self).bulletBody();
    Candidates candidates(from, to);
    bw.getBroadphase()->rayTest(from, to, candidates);

    const int mask = engine::PhysicsWorld::kGroupBody | engine::PhysicsWorld::kGroupStatic;
    // Anything above length means no hit yet, which the check after the loop relies on. On a tie
    // the first surface found stays.
    float best = length + 1;
    btVector3 bestNormal(0, 1, 0);
    auto consider = [&](float t, const btVector3& n) {
        if (t >= 0 && t <= length && t < best) {
            best = t;
            bestNormal = n;
        }
    };
    for (const btCollisionObject* o : candidates.objects) {
        // The handle is tested here because the next line reads the filter group through it.
        if (o == own || !o->getBroadphaseHandle()) continue;
        if ((o->getBroadphaseHandle()->m_collisionFilterGroup & mask) == 0) continue;
        // Trigger zones don't push bodies, so a wheel must not rest on them.
        if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) continue;
        const btCollisionShape* shape = o->getCollisionShape();
        btVector3 n;
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            // n is passed by reference, so consider sees the normal rayBox has just written. On a
            // miss n is left unset, but the negative distance is rejected before it is read.
            consider(rayBox(o->getWorldTransform(), *static_cast<const btBoxShape*>(shape), from, dir, n), n);
            continue;
        }
        if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
            const auto* c = static_cast<const btCompoundShape*>(shape);
            // One child of another shape sends the whole compound through Bullet's test below.
            bool allBoxes = true;
            for (int i = 0; i < c->getNumChildShapes(); ++i)
                allBoxes = allBoxes && c->getChildShape(i)->getShapeType() == BOX_SHAPE_PROXYTYPE;
            if (allBoxes) {
                for (int i = 0; i < c->getNumChildShapes(); ++i)
                    consider(rayBox(o->getWorldTransform() * c->getChildTransform(i),
                                    *static_cast<const btBoxShape*>(c->getChildShape(i)), from, dir, n),
                             n);
                continue;
            }
        }
        // A fresh callback for each object keeps its fraction independent of earlier hits; times
        // length it becomes metres, comparable with the box distances.
        btCollisionWorld::ClosestRayResultCallback one(from, to);
        btTransform a, b;
        a.setIdentity();
        b.setIdentity();
        a.setOrigin(from);
        b.setOrigin(to);
        btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(o), shape,
                                        o->getWorldTransform(), one);
        if (one.hasHit()) consider(one.m_closestHitFraction * length, one.m_hitNormalWorld);
    }
    if (best > length) return std::nullopt;
    GroundHit hit;
    const btVector3 p = from + dir * best;
    hit.point = {p.x(), p.y(), p.z()};
    hit.normal = glm::normalize(engine::Vec3(bestNormal.x(), bestNormal.y(), bestNormal.z()));
    hit.distance = best;
    return hit;
}

}  // namespace vehicles
