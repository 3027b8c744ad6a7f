/*
 * Drives a Bullet raycast vehicle on top of an engine rigid body. Construction registers the
 * vehicle as a pre-step action of the physics world, which then casts the wheel rays and applies
 * spring and tyre impulses in each step. Callers add wheels, keep the returned indices, and use
 * them to set inputs and to read back what the latest step computed. The world and the chassis are
 * held by reference, so both must outlive the vehicle.
 */
#include "engine/physics/raycast_vehicle.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <utility>

#include "engine/physics/physics_state.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/segment_cast.h"

namespace engine {

using detail::toBt;
using detail::toVec;

namespace {

// Wheel rays see bodies and static geometry, never triggers nor the vehicle's own chassis.
class WheelRaycaster final : public btVehicleRaycaster {
  public:
    WheelRaycaster(btDynamicsWorld& world, const btRigidBody& chassis) : world_(world), chassis_(chassis) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        // The mask is 65 | 2 = 67, which shares no bit with the trigger group 16, so triggers are
        // passed over.
        detail::SegmentCast cast(from, to, &chassis_, PhysicsWorld::kGroupBody | PhysicsWorld::kGroupStatic);
        world_.getBroadphase()->rayTest(from, to, cast);
        if (!cast.hit) return nullptr;
        result.m_hitPointInWorld = from.lerp(to, cast.fraction);
        result.m_hitNormalInWorld = cast.normal.normalized();
        // Bullet turns this fraction into spring length: with rest length 0.3 and radius 0.35 the
        // ray is 0.65 long, so 0.8 means 0.52 to the ground and 0.17 of suspension.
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

// Bullet's vehicle keeps a plain pointer to the raycaster, so the raycaster is declared first and
// destroyed last.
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
        // Bullet takes the travel in centimetres: 0.3 m becomes 30.
        tuning.m_maxSuspensionTravelCm = t.maxSuspensionTravel * 100.f;
        tuning.m_maxSuspensionForce = t.maxSuspensionForce;
        vehicle = std::make_unique<Vehicle>(tuning, &chassis, &raycaster);
        // Right is X, up is Y and forward is Z; the wheel directions in addWheel and the column
        // read in forwardSpeed must agree with this.
        vehicle->setCoordinateSystem(0, 1, 2);
        w.addPreStepAction(*vehicle);
    }
    ~Impl() { world.removePreStepAction(*vehicle); }
};

// The centre of mass is copied here, so a later change on the body does not reach wheels added
// afterwards.
RaycastVehicle::RaycastVehicle(PhysicsWorld& world, Rigidbody& chassis, const VehicleTuning& tuning)
    : impl_(std::make_unique<Impl>(world, chassis.bulletBody(), tuning, chassis.centerOfMass())) {}

RaycastVehicle::~RaycastVehicle() = default;

int RaycastVehicle::addWheel(const WheelSetup& w) {
    // The reference points into Bullet's wheel array and may dangle after the next addWheel. A
    // connection at height 0.2 with the centre of mass at -0.3 is passed as 0.5.
    btWheelInfo& info =
        impl_->vehicle->addWheel(toBt(w.connection - impl_->centerOfMass), btVector3(0.f, -1.f, 0.f),
                                 btVector3(-1.f, 0.f, 0.f), w.restLength, w.radius, impl_->tuning, w.front);
    info.m_rollInfluence = impl_->ours.rollInfluence;
    info.m_wheelsDampingCompression = impl_->ours.dampingCompression;
    info.m_wheelsDampingRelaxation = impl_->ours.dampingRelaxation;
    return impl_->vehicle->getNumWheels() - 1;
}

int RaycastVehicle::wheelCount() const {
    return impl_->vehicle->getNumWheels();
}

namespace {
// Setters ignore an index that fails this test, and wheel() answers it with a default state.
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

// Bullet applies the brake only while the wheel's engine force is zero.
void RaycastVehicle::setBrake(int wheel, float impulse) {
    if (valid(*impl_->vehicle, wheel)) impl_->vehicle->setBrake(impulse, wheel);
}

void RaycastVehicle::setFrictionSlip(int wheel, float slip) {
    if (valid(*impl_->vehicle, wheel)) impl_->vehicle->getWheelInfo(wheel).m_frictionSlip = slip;
}

WheelState RaycastVehicle::wheel(int i) const {
    WheelState s;
    if (!valid(*impl_->vehicle, i)) return s;
    // For a wheel in the air Bullet reports the rest length, and the ray's end as contact point.
    const btWheelInfo& w = impl_->vehicle->getWheelInfo(i);
    s.contact = w.m_raycastInfo.m_isInContact;
    s.suspensionLength = w.m_raycastInfo.m_suspensionLength;
    s.grip = w.m_skidInfo;
    s.contactPoint = toVec(w.m_raycastInfo.m_contactPointWS);
    s.contactNormal = toVec(w.m_raycastInfo.m_contactNormalWS);
    return s;
}

float RaycastVehicle::forwardSpeed() const {
    // Negative in reverse, and sideways motion adds nothing: facing +Z, a velocity of (3, 0, 4)
    // gives 4.
    const btVector3 fwd = impl_->chassis.getWorldTransform().getBasis().getColumn(2);
    return impl_->chassis.getLinearVelocity().dot(fwd);
}

void RaycastVehicle::resetSuspension() {
    impl_->vehicle->resetSuspension();
}

}  // namespace engine
