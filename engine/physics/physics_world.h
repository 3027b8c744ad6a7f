#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/service.h"

class btActionInterface;
class btCollisionObject;
class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// The first thing a ray hit. The pointers are valid for the current frame.
struct RaycastHit {
    Vec3 point{0.f};
    Vec3 normal{0.f};
    float distance = 0.f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body; null for static geometry
};

// Where a segment met something: the point, the surface normal there and the distance from the
// segment's start.
struct SegmentHit {
    Vec3 point{0.f};
    Vec3 normal{0.f, 1.f, 0.f};
    float distance = 0.f;
};

// The engine's 3D physics (engine.service<PhysicsWorld>()): a Bullet world with gravity -9.81 Y,
// stepped once per engine fixed step, followed by the trigger reports of that step.
//
// Triggers: for each pair of a trigger collider and a rigid body (a body with several colliders
// counts once) the behaviours on the trigger's object hear onTriggerEnter/Stay/Exit with the
// body's collider that touched, and the behaviours on the body's object hear them with the
// trigger collider. Stay comes every step after the enter step. A body does not touch a trigger
// it carries itself, static geometry never touches a trigger, and a body's own trigger colliders
// touch nothing. Reports are gathered during the step and delivered after it (leaves first, then
// enters, then stays, each in the order the colliders and bodies joined the world), the
// trigger's side before the body's. A report whose trigger or body an earlier report's handler
// removed is dropped, and each receiver is checked just before its call: a behaviour destroyed,
// disabled or deactivated in the meantime hears nothing more. A body or trigger that leaves the
// world (disabled, deactivated, destroyed) gets no leave; when it comes back, an overlap counts
// as a fresh enter.
//
// Overlaps are those Bullet's narrow phase finds at the start of the step, after what game code
// moved has been applied.
class PhysicsWorld final : public Service {
  public:
    // Collision filter groups of the bodies, static colliders and triggers of this world.
    // A query with Bullet's default group (1) sees bodies and static geometry, not triggers.
    static constexpr int kGroupBody = 1 | 64;
    static constexpr int kGroupStatic = 2;
    static constexpr int kGroupTrigger = 16;

    explicit PhysicsWorld(Engine& e);
    ~PhysicsWorld() override;

    void onFixedStep(double dt) override;

    // First hit along `direction` from `origin` within `maxDistance` metres.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      bool hitTriggers = false);

    // The first body or static collider on the segment `from` → `to`, never a trigger nor
    // `ignore`'s own colliders, with boxes hit exactly (Bullet's iterative ray test lands
    // centimetres off on a wide ground slab, which a wheel feels as a bump every step). Seen as
    // the world stands, without a sync: for probes run during the step (wheels, skids, cameras).
    std::optional<SegmentHit> castSegment(Vec3 from, Vec3 to, const Rigidbody* ignore = nullptr);

    Vec3 gravity() const;
    void setGravity(Vec3 g);
    std::uint64_t stepCount() const { return steps_; }

    // Bring Bullet up to date with the scene now: bodies and colliders that appeared, changed or
    // left, objects that game code moved. Every step and raycast does this first; call it before
    // using the Bullet world directly.
    void sync();
    // Read again which body each collider under `root` belongs to (after re-parenting).
    void refresh(GameObject& root);

    // For packages that build on the Bullet world (a raycast vehicle adds itself as an action).
    btDiscreteDynamicsWorld& dynamicsWorld();
    // An action run every step after drag and before Bullet integrates (a raycast vehicle's
    // springs and tyres), in the order added, so its impulses move the body within that step.
    void addPreStepAction(btActionInterface& a);
    void removePreStepAction(btActionInterface& a);
    // The component behind a Bullet object of this world, or null.
    static Rigidbody* rigidbodyOf(const btCollisionObject* o);
    static Collider* colliderOf(const btCollisionObject* o);

  private:
    friend class Rigidbody;
    friend class Collider;
    struct Bullet;
    struct Overlap;
    struct Report;

    // Called by the components' lifecycle hooks.
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    void bodyChanged(Rigidbody& rb);
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void colliderChanged(Collider& c);

    void resolvePending();
    void attach(Collider& c);
    void detach(Collider& c);
    void rebuildBody(Rigidbody& rb);
    void syncPoses();
    void applyDrag(float dt);
    void writeBack();
    void findOverlaps(std::vector<Overlap>& now) const;
    void collectReports(std::vector<Overlap>& now);
    void deliverReports();
    void forgetPairsOf(const Collider* trigger, const Rigidbody* body);

    std::unique_ptr<Bullet> bt_;
    std::uint64_t nextId_ = 1;
    std::uint64_t steps_ = 0;
    std::vector<Rigidbody*> bodies_;    // enabled bodies, in the order they joined
    std::vector<Collider*> colliders_;  // enabled colliders, in the order they joined
    std::vector<Collider*> pending_;    // colliders whose place in the world is to be (re)made
    std::vector<Rigidbody*> dirty_;     // bodies whose shape or settings are to be rebuilt
    std::vector<Overlap> overlaps_;     // trigger-body pairs of the last step, sorted
    std::vector<Report> reports_;
    std::vector<btActionInterface*> preStep_;
};

}  // namespace engine
