#include "packages/vehicles/ground_probe.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace vehicles {

namespace {

struct IgnoreSelf final : btCollisionWorld::ClosestRayResultCallback {
    IgnoreSelf(const btVector3& from, const btVector3& to, const btCollisionObject* self)
        : ClosestRayResultCallback(from, to), self_(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (static_cast<const btCollisionObject*>(proxy->m_clientObject) == self_) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }
    const btCollisionObject* self_;
};

}  // namespace

std::optional<GroundHit> probeGround(engine::PhysicsWorld& world, const engine::Rigidbody& self, engine::Vec3 origin,
                                     engine::Vec3 direction, float length) {
    const btVector3 from(origin.x, origin.y, origin.z);
    const engine::Vec3 end = origin + direction * length;
    const btVector3 to(end.x, end.y, end.z);
    // The body is only read: Bullet's ray filter compares addresses.
    const btCollisionObject* own = &const_cast<engine::Rigidbody&>(self).bulletBody();
    IgnoreSelf cb(from, to, own);
    cb.m_collisionFilterGroup = 1;
    cb.m_collisionFilterMask = engine::PhysicsWorld::kGroupBody | engine::PhysicsWorld::kGroupStatic;
    world.dynamicsWorld().rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    GroundHit hit;
    hit.point = {cb.m_hitPointWorld.x(), cb.m_hitPointWorld.y(), cb.m_hitPointWorld.z()};
    hit.normal = glm::normalize(engine::Vec3(cb.m_hitNormalWorld.x(), cb.m_hitNormalWorld.y(), cb.m_hitNormalWorld.z()));
    hit.distance = cb.m_closestHitFraction * length;
    return hit;
}

}  // namespace vehicles
