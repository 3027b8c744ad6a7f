#include "engine/physics/raycast_vehicle.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <utility>

#include "engine/physics/physics_state.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

using detail::toBt;
using detail::toVec;

namespace {

// The nearest hit of a segment through the broadphase, with boxes (the usual ground, kerbs
// and car bodies) tested exactly and cheaply; other shapes go through Bullet's own ray test.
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

// Wheel rays see bodies and static geometry, never triggers nor the vehicle's own chassis.
class WheelRaycaster final : public btVehicleRaycaster {
  public:
    WheelRaycaster(btDynamicsWorld& world, const btRigidBody& chassis) : world_(world), chassis_(chassis) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        SegmentCast cast(from, to, &chassis_, PhysicsWorld::kGroupBody | PhysicsWorld::kGroupStatic);
        world_.getBroadphase()->rayTest(from, to, cast);
        if (!cast.hit) return nullptr;
        result.m_hitPointInWorld = from.lerp(to, cast.fraction);
        result.m_hitNormalInWorld = cast.normal.normalized();
        result.m_distFraction = cast.fraction;
        // Bullet only asks whether something was hit; the wheel pushes on a fixed ground.
        return const_cast<btCollisionObject*>(cast.hit);
    }

  private:
    btDynamicsWorld& world_;
    const btRigidBody& chassis_;
};

// Acts only while the chassis is in the world (a disabled body is left alone).
class Vehicle final : public btRaycastVehicle {
  public:
    using btRaycastVehicle::btRaycastVehicle;
    void updateAction(btCollisionWorld* world, btScalar step) override {
        if (!getRigidBody()->isInWorld()) return;
        btRaycastVehicle::updateAction(world, step);
    }
};

}  // namespace

struct RaycastVehicle::Impl {
    PhysicsWorld& world;
    btRigidBody& chassis;
    btRaycastVehicle::btVehicleTuning tuning;
    VehicleTuning ours;
    WheelRaycaster raycaster;
    std::unique_ptr<Vehicle> vehicle;
    Vec3 centerOfMass;  // chassis space is centred there

    Impl(PhysicsWorld& w, btRigidBody& c, const VehicleTuning& t, Vec3 com)
        : world(w), chassis(c), ours(t), raycaster(w.dynamicsWorld(), c), centerOfMass(com) {
        tuning.m_suspensionStiffness = t.suspensionStiffness;
        tuning.m_suspensionCompression = t.dampingCompression;
        tuning.m_suspensionDamping = t.dampingRelaxation;
        tuning.m_frictionSlip = t.frictionSlip;
        tuning.m_maxSuspensionTravelCm = t.maxSuspensionTravel * 100.f;
        tuning.m_maxSuspensionForce = t.maxSuspensionForce;
        vehicle = std::make_unique<Vehicle>(tuning, &chassis, &raycaster);
        vehicle->setCoordinateSystem(0, 1, 2);
        w.addPreStepAction(*vehicle);
    }
    ~Impl() { world.removePreStepAction(*vehicle); }
};

RaycastVehicle::RaycastVehicle(PhysicsWorld& world, Rigidbody& chassis, const VehicleTuning& tuning)
    : impl_(std::make_unique<Impl>(world, chassis.bulletBody(), tuning, chassis.centerOfMass())) {}

RaycastVehicle::~RaycastVehicle() = default;

int RaycastVehicle::addWheel(const WheelSetup& w) {
    btWheelInfo& info = impl_->vehicle->addWheel(toBt(w.connection - impl_->centerOfMass), btVector3(0.f, -1.f, 0.f),
                                                 btVector3(-1.f, 0.f, 0.f), w.restLength, w.radius,
                                                 impl_->tuning, w.front);
    info.m_rollInfluence = impl_->ours.rollInfluence;
    info.m_wheelsDampingCompression = impl_->ours.dampingCompression;
    info.m_wheelsDampingRelaxation = impl_->ours.dampingRelaxation;
    return impl_->vehicle->getNumWheels() - 1;
}

int RaycastVehicle::wheelCount() const {
    return impl_->vehicle->getNumWheels();
}

namespace {
bool valid(const btRaycastVehicle& v, int i) {
    return i >= 0 && i < v.getNumWheels();
}
}  // namespace

void RaycastVehicle::setSteering(int wheel, float radians) {
    if (valid(*impl_->vehicle, wheel)) impl_->vehicle->setSteeringValue(radians, wheel);
}

void RaycastVehicle::setEngineForce(int wheel, float newtons) {
    if (valid(*impl_->vehicle, wheel)) impl_->vehicle->applyEngineForce(newtons, wheel);
}

void RaycastVehicle::setBrake(int wheel, float impulse) {
    if (valid(*impl_->vehicle, wheel)) impl_->vehicle->setBrake(impulse, wheel);
}

void RaycastVehicle::setFrictionSlip(int wheel, float slip) {
    if (valid(*impl_->vehicle, wheel)) impl_->vehicle->getWheelInfo(wheel).m_frictionSlip = slip;
}

WheelState RaycastVehicle::wheel(int i) const {
    WheelState s;
    if (!valid(*impl_->vehicle, i)) return s;
    const btWheelInfo& w = impl_->vehicle->getWheelInfo(i);
    s.contact = w.m_raycastInfo.m_isInContact;
    s.suspensionLength = w.m_raycastInfo.m_suspensionLength;
    s.grip = w.m_skidInfo;
    s.contactPoint = toVec(w.m_raycastInfo.m_contactPointWS);
    s.contactNormal = toVec(w.m_raycastInfo.m_contactNormalWS);
    return s;
}

float RaycastVehicle::forwardSpeed() const {
    const btVector3 fwd = impl_->chassis.getWorldTransform().getBasis().getColumn(2);
    return impl_->chassis.getLinearVelocity().dot(fwd);
}

void RaycastVehicle::resetSuspension() {
    impl_->vehicle->resetSuspension();
}

}  // namespace engine
