/*
 * Holds a body's settings and the Bullet body behind them, which state() creates on first need,
 * even before the component is enabled. Mass, centre of mass, gravity and kinematic changes are
 * stored and announced to PhysicsWorld, while velocities, forces and constraints go straight to
 * the Bullet body and wake it. Vectors with a NaN or infinite component are ignored whole, so they
 * never reach the simulation.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {
float finiteOr(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}
bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

Rigidbody::Rigidbody() = default;

// A copy takes the settings, never the Bullet body.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      useGravity_(other.useGravity_),
      isKinematic_(other.isKinematic_),
      constraints_(other.constraints_),
      centerOfMass_(other.centerOfMass_) {}

Rigidbody::~Rigidbody() = default;

// Velocities are not visited: they live in the Bullet body, not in a field.
void Rigidbody::reflect(FieldVisitor& v) {
    Component::reflect(v);
    CP_FIELD(v, mass_);
    CP_FIELD(v, drag_);
    CP_FIELD(v, angularDrag_);
    CP_FIELD(v, useGravity_);
    CP_FIELD(v, isKinematic_);
    CP_FIELD(v, constraints_);
    CP_FIELD(v, centerOfMass_);
}

// Mutators come through here and may create the body; const getters test state_ instead and report
// zero or awake when there is none.
detail::BodyState& Rigidbody::state() {
    if (!state_) {
        state_ = std::make_unique<detail::BodyState>();
        // The info keeps a pointer to emptyShape, which therefore sits in the same state object as
        // the body.
        btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, &state_->emptyShape);
        state_->body = std::make_unique<btRigidBody>(info);
        state_->body->setUserPointer(this);
        state_->body->setUserIndex(detail::KindBody);
        // Drag is applied by the world, the game's way; gyroscopic terms would turn frozen axes.
        state_->body->setDamping(0.f, 0.f);
        state_->body->setFlags(state_->body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    }
    return *state_;
}

btRigidBody& Rigidbody::bulletBody() {
    return *state().body;
}

void Rigidbody::onEnable() {
    state();
    engine().service<PhysicsWorld>().addBody(*this);
}

void Rigidbody::onDisable() {
    if (auto* w = engine().findService<PhysicsWorld>()) w->removeBody(*this);
}

void Rigidbody::settingsChanged() {
    // Setters may run on a component that has no owner or engine yet; the value then just stays in
    // its field. The owner is tested first because it is dereferenced next.
    if (state_ && state_->id && owner() && owner()->engine())
        if (auto* w = engine().findService<PhysicsWorld>()) w->bodyChanged(*this);
}

void Rigidbody::setMass(float kg) {
    mass_ = finiteOr(kg, mass_);
    settingsChanged();
}

void Rigidbody::setDrag(float d) {
    // No settingsChanged() here, as drag is not a property of the Bullet body. A negative value
    // becomes 0; NaN or infinity keeps the old one.
    drag_ = std::max(0.f, finiteOr(d, drag_));
}

void Rigidbody::setAngularDrag(float d) {
    angularDrag_ = std::max(0.f, finiteOr(d, angularDrag_));
}

void Rigidbody::setCenterOfMass(Vec3 c) {
    if (!finite(c)) return;
    centerOfMass_ = c;
    settingsChanged();
}

void Rigidbody::setUseGravity(bool on) {
    useGravity_ = on;
    settingsChanged();
}

void Rigidbody::setIsKinematic(bool on) {
    isKinematic_ = on;
    settingsChanged();
}

void Rigidbody::setConstraints(int flags) {
    constraints_ = flags & FreezeAll;
    // Factors take effect at once so that a release in a handler frees the next step.
    btRigidBody& b = *state().body;
    // A frozen axis gets factor 0: FreezePositionY alone gives (1, 0, 1), and the scaling below
    // turns a velocity of (3, -2, 0) into (3, 0, 0), so motion already under way stops too.
    const auto axis = [&](int bit) { return (constraints_ & bit) ? 0.f : 1.f; };
    b.setLinearFactor({axis(FreezePositionX), axis(FreezePositionY), axis(FreezePositionZ)});
    b.setAngularFactor({axis(FreezeRotationX), axis(FreezeRotationY), axis(FreezeRotationZ)});
    b.setLinearVelocity(b.getLinearVelocity() * b.getLinearFactor());
    b.setAngularVelocity(b.getAngularVelocity() * b.getAngularFactor());
    b.activate(true);
}

Vec3 Rigidbody::velocity() const {
    return state_ ? detail::toVec(state_->body->getLinearVelocity()) : Vec3(0.f);
}

void Rigidbody::setVelocity(Vec3 v) {
    if (!finite(v)) return;
    btRigidBody& b = *state().body;
    // Bullet's setter does not apply the factor itself; without it a frozen axis would move.
    b.setLinearVelocity(detail::toBt(v) * b.getLinearFactor());
    b.activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return state_ ? detail::toVec(state_->body->getAngularVelocity()) : Vec3(0.f);
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    if (!finite(w)) return;
    btRigidBody& b = *state().body;
    b.setAngularVelocity(detail::toBt(w) * b.getAngularFactor());
    b.activate(true);
}

// Force and Acceleration add to the force Bullet integrates in the next step; Impulse and
// VelocityChange alter the velocity at once. With mass 2 and an input of 10, Acceleration applies
// a force of 20, while Impulse adds 5 m/s.
void Rigidbody::addForce(Vec3 f, ForceMode mode) {
    if (!finite(f) || isKinematic_) return;
    btRigidBody& b = *state().body;
    const btVector3 v = detail::toBt(f);
    // Keeps the division below finite when the mass is zero or negative.
    const float m = std::max(mass_, 1e-4f);
    switch (mode) {
        case ForceMode::Force:
            b.applyCentralForce(v);
            break;
        case ForceMode::Acceleration:
            b.applyCentralForce(v * m);
            break;
        case ForceMode::Impulse:
            // Uses mass_, so a mass just set counts even before the world has rebuilt the body.
            b.setLinearVelocity(b.getLinearVelocity() + v * b.getLinearFactor() / m);
            break;
        case ForceMode::VelocityChange:
            b.setLinearVelocity(b.getLinearVelocity() + v * b.getLinearFactor());
            break;
    }
    b.activate(true);
}

void Rigidbody::addTorque(Vec3 t, ForceMode mode) {
    if (!finite(t) || isKinematic_) return;
    btRigidBody& b = *state().body;
    const btVector3 v = detail::toBt(t);
    switch (mode) {
        case ForceMode::Force:
            b.applyTorque(v);
            break;
        case ForceMode::Acceleration: {
            const btMatrix3x3& inv = b.getInvInertiaTensorWorld();
            // Inverting the inverse tensor gives the inertia, so the torque yields the wanted
            // angular acceleration whatever the shape. A zero determinant means some axis cannot
            // be turned by torque and the tensor has no inverse; nothing is applied then.
            if (inv.determinant() != 0.f) b.applyTorque(inv.inverse() * v);
            break;
        }
        case ForceMode::Impulse:
            b.applyTorqueImpulse(v);
            break;
        case ForceMode::VelocityChange:
            b.setAngularVelocity(b.getAngularVelocity() + v * b.getAngularFactor());
            break;
    }
    b.activate(true);
}

bool Rigidbody::isSleeping() const {
    // A body that is only about to sleep has another activation state and still counts as awake.
    return state_ && state_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::wakeUp() {
    state().body->activate(true);
}

}  // namespace engine
