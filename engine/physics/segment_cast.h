#pragma once
// The nearest hit of a segment through Bullet's broadphase, with boxes (the usual ground, kerbs
// and car bodies) tested exactly and cheaply; other shapes go through Bullet's own ray test.
// Bullet's convex ray test is iterative: on a ground slab a few hundred metres wide it misses or
// lands centimetres off, which a wheel feels as a bump every step. Engine-internal: packages
// use PhysicsWorld::castSegment.
#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace engine::detail {

class SegmentCast final : public btBroadphaseRayCallback {
  public:
    SegmentCast(const btVector3& from, const btVector3& to, const btCollisionObject* self, int mask)
        : from_(from), to_(to), self_(self), mask_(mask) {
        const btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = btFuzzyZero(dir[i]) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.f;
        }
        length_ = (to - from).length();
        m_lambda_max = length_;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (m_lambda_max <= 0.f) return false;
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self_ || !(proxy->m_collisionFilterGroup & mask_) ||
            !(proxy->m_collisionFilterMask & btBroadphaseProxy::DefaultFilter))
            return true;
        shape(o, o->getCollisionShape(), o->getWorldTransform());
        return true;
    }

    const btCollisionObject* hit = nullptr;
    btScalar fraction = 1.f;
    btVector3 normal{0.f, 1.f, 0.f};

  private:
    void shape(const btCollisionObject* o, const btCollisionShape* sh, const btTransform& t) {
        switch (sh->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE:
                box(o, static_cast<const btBoxShape*>(sh)->getHalfExtentsWithMargin(), t);
                return;
            case COMPOUND_SHAPE_PROXYTYPE: {
                const auto* c = static_cast<const btCompoundShape*>(sh);
                for (int i = 0; i < c->getNumChildShapes(); ++i)
                    shape(o, c->getChildShape(i), t * c->getChildTransform(i));
                return;
            }
            case EMPTY_SHAPE_PROXYTYPE:
                return;
            default: {
                btCollisionWorld::ClosestRayResultCallback cb(from_, to_);
                btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from_),
                                                btTransform(btQuaternion::getIdentity(), to_),
                                                const_cast<btCollisionObject*>(o), sh, t, cb);
                if (cb.hasHit() && cb.m_closestHitFraction < fraction)
                    closer(o, cb.m_closestHitFraction, cb.m_hitNormalWorld);
            }
        }
    }

    // Slabs in the box's own space.
    void box(const btCollisionObject* o, const btVector3& half, const btTransform& t) {
        const btTransform inv = t.inverse();
        const btVector3 a = inv(from_);
        const btVector3 d = inv(to_) - a;
        btScalar enter = 0.f, leave = fraction;
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
            if (btFabs(d[i]) < 1e-9f) {
                if (a[i] < -half[i] || a[i] > half[i]) return;
                continue;
            }
            btScalar t1 = (-half[i] - a[i]) / d[i];
            btScalar t2 = (half[i] - a[i]) / d[i];
            if (t1 > t2) std::swap(t1, t2);
            if (t1 > enter) enter = t1, axis = i;
            leave = std::min(leave, t2);
            if (enter > leave) return;
        }
        if (enter >= fraction) return;
        btVector3 n(0.f, 0.f, 0.f);
        if (axis >= 0)
            n[axis] = d[axis] > 0.f ? -1.f : 1.f;
        else
            n = -d.normalized();  // starts inside: pushed straight back
        closer(o, enter, t.getBasis() * n);
    }

    void closer(const btCollisionObject* o, btScalar f, const btVector3& n) {
        hit = o;
        fraction = f;
        normal = n;
        m_lambda_max = f * length_;
    }

    btVector3 from_, to_;
    const btCollisionObject* self_;
    int mask_;
    btScalar length_ = 0.f;
};

}  // namespace engine::detail
