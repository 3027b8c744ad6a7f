#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"

class btRigidBody;

namespace engine {

namespace detail {
struct BodyState;
}

// How addForce and addTorque apply their vector.
enum class ForceMode {
    Force,           // newtons over the step
    Acceleration,    // metres per second squared over the step, whatever the mass
    Impulse,         // newton-seconds, at once
    VelocityChange,  // metres per second, at once, whatever the mass
};

// A simulated body. Its colliders are the colliders on its object and on descendants that have
// no nearer Rigidbody. The body follows its object's Transform when game code moves it
// (a teleport, velocities kept) and, unless kinematic, writes its pose back after each step.
class Rigidbody final : public Component {
  public:
    // Constraint flags, in world axes.
    enum Constraint : int {
        FreezePositionX = 1,
        FreezePositionY = 2,
        FreezePositionZ = 4,
        FreezeRotationX = 8,
        FreezeRotationY = 16,
        FreezeRotationZ = 32,
        FreezePosition = 7,
        FreezeRotation = 56,
        FreezeAll = 63,
    };

    Rigidbody();
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float mass() const { return mass_; }  // kilograms
    void setMass(float kg);
    // Linear drag per second: each step scales velocity by max(0, 1 - drag * dt).
    float drag() const { return drag_; }
    void setDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    // Kinematic bodies move only when game code moves their Transform and push dynamic ones.
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool on);
    int constraints() const { return constraints_; }
    void setConstraints(int flags);
    // Centre of mass in the object's local space (metres); the body turns about it.
    Vec3 centerOfMass() const { return centerOfMass_; }
    void setCenterOfMass(Vec3 c);

    // Metres per second, world space.
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    // Radians per second about world axes.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 w);
    void addForce(Vec3 f, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 t, ForceMode mode = ForceMode::Force);
    bool isSleeping() const;
    void wakeUp();

    // The Bullet body; it lives as long as this component and is in the world while the
    // component is enabled on an active object. Shape and mass are set at the next step or
    // PhysicsWorld::sync().
    btRigidBody& bulletBody();

    void reflect(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

  private:
    friend class PhysicsWorld;
    detail::BodyState& state();
    void settingsChanged();

    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    int constraints_ = 0;
    Vec3 centerOfMass_{0.f};
    std::unique_ptr<detail::BodyState> state_;
};

}  // namespace engine
