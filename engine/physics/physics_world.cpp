#include "engine/physics/physics_world.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <tuple>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/segment_cast.h"

namespace engine {

using detail::toBt;
using detail::toQuat;
using detail::toVec;

namespace {

// Triggers look for bodies only; bodies carry this bit besides Bullet's default group.
constexpr int kBodyOnly = 64;
// A ray needs a finite end, metres.
constexpr float kLongestRay = 1e5f;

detail::Pose poseOf(const GameObject& o) {
    return {o.transform().position(), o.transform().rotation()};
}

// A body's Bullet transform sits at its centre of mass, `com` in its object's local space.
btTransform bodyPoseAt(const detail::Pose& p, Vec3 com) {
    // With the object at (1,0,0), unrotated, and com (0,1,0), the body sits at (1,1,0). writeBack
    // does the reverse, so the two must change together.
    return btTransform(toBt(p.rotation), toBt(p.position + p.rotation * com));
}

// The world transform of a collider's own shape: its object's rotation, at its centre.
btTransform colliderTransform(const Collider& c) {
    const Transform& t = c.gameObject().transform();
    // Carries no scale: makeShape has already put the object's scale into the shape's dimensions.
    return btTransform(toBt(t.rotation()), toBt(t.transformPoint(c.center())));
}

// True when the physics should no longer see or call `c`: destroyed, pending destruction,
// disabled or on an inactive object.
bool gone(const Component& c) {
    return c.destroyPending() || !c.owner() || c.gameObject().destroyPending() || !c.isActiveAndEnabled();
}

template <class T>
void eraseValue(std::vector<T*>& v, const T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

// The default pools hold 4,096 contact manifolds and algorithms (3.6 MB up front); a level
// touches a few hundred at most, and a full pool falls back to the heap.
btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

}  // namespace

// The world keeps pointers to the four members before it, so they must be declared first; they are
// then also destroyed after it.
struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration config{poolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

// A trigger and a body found touching in a step. The plain pointers hold because a trigger or body
// that leaves has its pairs dropped by forgetPairsOf.
struct PhysicsWorld::Overlap {
    std::uint64_t triggerId = 0;
    std::uint64_t bodyId = 0;
    Collider* trigger = nullptr;
    Rigidbody* body = nullptr;
    Collider* touched = nullptr;  // the body's collider that touched (null once it left the body)
    int child = 0;
    // The child is left out, so a body that touches through another of its colliders is still the
    // same pair.
    auto key() const { return std::tie(triggerId, bodyId); }
};

// One call to make to the handlers. It carries Refs and the ids of the moment, because an earlier
// handler may remove either side before this report's turn.
struct PhysicsWorld::Report {
    enum Kind { Exit, Enter, Stay } kind;
    std::uint64_t triggerId = 0;
    std::uint64_t bodyId = 0;
    Ref<Collider> trigger;
    Ref<Rigidbody> body;
    Ref<Collider> touched;
};

// ---------------------------------------------------------------- set-up

PhysicsWorld::PhysicsWorld(Engine& e) : Service(e), bt_(std::make_unique<Bullet>()) {
    bt_->world.setGravity(btVector3(0.f, -9.81f, 0.f));
    // Static geometry is placed once (and again when game code moves it); only awake bodies and
    // triggers need their bounds refreshed every step.
    bt_->world.setForceUpdateAllAabbs(false);
}

// Takes what is registered out of Bullet before bt_ is freed. Colliders go first, as detach
// reaches into body states, and the cleared ids make a later remove call return early.
PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : colliders_) {
        detach(*c);
        c->state_->id = 0;
        c->state_->pending = false;
    }
    for (Rigidbody* rb : bodies_) {
        if (rb->state_->inWorld) bt_->world.removeRigidBody(rb->state_->body.get());
        rb->state_->inWorld = false;
        rb->state_->id = 0;
    }
}

btDiscreteDynamicsWorld& PhysicsWorld::dynamicsWorld() {
    return bt_->world;
}

void PhysicsWorld::addPreStepAction(btActionInterface& a) {
    // An action is listed once, so adding it twice does not run it twice in a step.
    if (std::find(preStep_.begin(), preStep_.end(), &a) == preStep_.end()) preStep_.push_back(&a);
}

void PhysicsWorld::removePreStepAction(btActionInterface& a) {
    eraseValue(preStep_, &a);
}

Vec3 PhysicsWorld::gravity() const {
    return toVec(bt_->world.getGravity());
}

void PhysicsWorld::setGravity(Vec3 g) {
    bt_->world.setGravity(toBt(g));
    for (Rigidbody* rb : bodies_) rb->state_->body->activate(true);
}

Rigidbody* PhysicsWorld::rigidbodyOf(const btCollisionObject* o) {
    // The user index says what type the user pointer has, so it has to be checked before the cast;
    // static and trigger objects point to a Collider instead.
    return o && o->getUserIndex() == detail::KindBody ? static_cast<Rigidbody*>(o->getUserPointer())
                                                      : nullptr;
}

Collider* PhysicsWorld::colliderOf(const btCollisionObject* o) {
    if (!o) return nullptr;
    const int kind = o->getUserIndex();
    return kind == detail::KindStatic || kind == detail::KindTrigger
               ? static_cast<Collider*>(o->getUserPointer())
               : nullptr;
}

// ---------------------------------------------------------------- components joining and leaving

void PhysicsWorld::addBody(Rigidbody& rb) {
    detail::BodyState& s = rb.state();
    if (s.id) return;
    // A fresh id for each join: a report made before the body left and came back no longer matches
    // it. Ids also give the order in which bodies are rebuilt.
    s.id = nextId_++;
    bodies_.push_back(&rb);
    bodyChanged(rb);
    // Colliders below may now belong to this body rather than to static geometry or an outer body.
    for (Collider* c : rb.gameObject().getComponentsInChildren<Collider>(true))
        if (c->state_ && c->state_->id) colliderChanged(*c);
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
    if (!rb.state_ || !rb.state_->id) return;
    detail::BodyState& s = *rb.state_;
    if (s.inWorld) bt_->world.removeRigidBody(s.body.get());
    s.inWorld = false;
    s.dirty = false;
    s.id = 0;
    s.solids.clear();
    // Null matches no trigger, so this drops the pairs of this body alone. They go without an exit
    // report.
    forgetPairsOf(nullptr, &rb);
    eraseValue(bodies_, &rb);
    eraseValue(dirty_, &rb);
    // Its colliders find their place again: static geometry, or part of an outer body.
    for (Collider* c : colliders_)
        if (c->state_->body == &rb) {
            // Cleared before the collider is queued, so that the later detach does not look for it
            // in the list of a body that has left.
            c->state_->body = nullptr;
            colliderChanged(*c);
        }
}

void PhysicsWorld::bodyChanged(Rigidbody& rb) {
    detail::BodyState& s = rb.state();
    // The flag keeps a body in dirty_ once, however many of its settings change before the next
    // sync.
    if (!s.id || s.dirty) return;
    s.dirty = true;
    dirty_.push_back(&rb);
}

void PhysicsWorld::addCollider(Collider& c) {
    // The state is made at the first join and kept when the collider leaves, so the other methods
    // tell membership by a non-zero id, not by a non-null state.
    if (!c.state_) c.state_ = std::make_unique<detail::ColliderState>();
    if (c.state_->id) return;
    c.state_->id = nextId_++;
    colliders_.push_back(&c);
    colliderChanged(c);
}

// Acts at once instead of at the next sync: the lists hold plain pointers, and the component may
// be destroyed before then.
void PhysicsWorld::removeCollider(Collider& c) {
    if (!c.state_ || !c.state_->id) return;
    detach(c);
    c.state_->id = 0;
    c.state_->pending = false;
    eraseValue(colliders_, &c);
    eraseValue(pending_, &c);
}

void PhysicsWorld::colliderChanged(Collider& c) {
    detail::ColliderState& s = *c.state_;
    if (!s.id || s.pending) return;
    s.pending = true;
    pending_.push_back(&c);
}

// Queues everything registered under root to be made again. A change of scale needs this, because
// syncPoses compares position and rotation only and shapes take the scale when they are built.
void PhysicsWorld::refresh(GameObject& root) {
    for (Rigidbody* rb : root.getComponentsInChildren<Rigidbody>(true))
        if (rb->state_ && rb->state_->id) bodyChanged(*rb);
    for (Collider* c : root.getComponentsInChildren<Collider>(true))
        if (c->state_ && c->state_->id) colliderChanged(*c);
}

// ---------------------------------------------------------------- bringing Bullet up to date

void PhysicsWorld::sync() {
    // Has to come before the bodies: attaching or detaching a solid collider changes a body's
    // solids and marks it dirty, and the rebuild below then covers all those changes in one go.
    resolvePending();
    if (!dirty_.empty()) {
        std::vector<Rigidbody*> batch;
        // Swapped out, so the loop walks a list of its own and whatever gets queued meanwhile
        // waits for the next sync.
        batch.swap(dirty_);
        // Sorted by join id, so the order in which bodies enter Bullet does not depend on which
        // setting changed first, and a run can be repeated.
        std::sort(batch.begin(), batch.end(), [](auto* a, auto* b) { return a->state_->id < b->state_->id; });
        for (Rigidbody* rb : batch) rebuildBody(*rb);
    }
    syncPoses();
}

void PhysicsWorld::resolvePending() {
    if (pending_.empty()) return;
    std::vector<Collider*> batch;
    batch.swap(pending_);
    std::sort(batch.begin(), batch.end(), [](auto* a, auto* b) { return a->state_->id < b->state_->id; });
    for (Collider* c : batch) {
        if (!c->state_->pending) continue;
        // Cleared before the work, so that a change made from here on can queue the collider
        // again.
        c->state_->pending = false;
        // The collider may have changed kind, say from static geometry to part of a body, so its
        // old place is undone whatever it was.
        detach(*c);
        attach(*c);
    }
}

void PhysicsWorld::attach(Collider& c) {
    detail::ColliderState& s = *c.state_;
    if (const std::string why = c.problem(); !why.empty())
        engine().log().warning(fmt::format("Collider on '{}': {}", c.gameObject().name(), why));

    // The nearest enabled body on the object or an ancestor.
    s.body = nullptr;
    for (GameObject* o = &c.gameObject(); o && !s.body; o = o->parent())
        for (Rigidbody* rb : o->getComponents<Rigidbody>())
            if (rb->state_ && rb->state_->id) {
                s.body = rb;
                break;
            }

    if (s.body && !c.isTrigger()) {
        s.body->state_->solids.push_back(&c);
        bodyChanged(*s.body);
        return;
    }
    // A trigger (riding on its body, if it has one) or static geometry: an object of its own.
    s.shape = c.makeShape(c.gameObject().transform().lossyScale());
    s.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *s.object;
    o.setCollisionShape(s.shape.get());
    o.setUserPointer(&c);
    s.pose = poseOf(c.gameObject());
    s.seen = c.gameObject().transform().worldVersion();
    o.setWorldTransform(colliderTransform(c));
    if (c.isTrigger()) {
        o.setUserIndex(detail::KindTrigger);
        o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Asleep like static geometry until moved: Bullet then leaves its bounds alone and
        // its broadphase keeps it with the fixed objects.
        o.forceActivationState(ISLAND_SLEEPING);
        bt_->world.addCollisionObject(&o, kGroupTrigger, kBodyOnly);
    } else {
        o.setUserIndex(detail::KindStatic);
        o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
        o.forceActivationState(ISLAND_SLEEPING);
        bt_->world.addCollisionObject(&o, kGroupStatic, kGroupBody);
    }
}

// Undoes attach in either form, an object of its own or a place in a body's solids, and does
// nothing to a collider that has neither.
void PhysicsWorld::detach(Collider& c) {
    detail::ColliderState& s = *c.state_;
    if (s.object) {
        // A trigger that is made again starts without known pairs, so a body still inside it is
        // reported as entering at the next step.
        if (s.object->getUserIndex() == detail::KindTrigger) forgetPairsOf(&c, nullptr);
        bt_->world.removeCollisionObject(s.object.get());
        s.object.reset();
        s.shape.reset();
    }
    if (s.body) {
        auto& solids = s.body->state_->solids;
        // A trigger rides on its body without being in solids, so the body is rebuilt only when
        // the collider is found there.
        if (std::find(solids.begin(), solids.end(), &c) != solids.end()) {
            // This shifts the indices of later colliders away from the compound's children until
            // the body is rebuilt. onFixedStep and raycast sync before they read a child index.
            eraseValue(solids, &c);
            bodyChanged(*s.body);
            // The pair stays, because the body may still touch the trigger through another
            // collider; only the name of the one that left is cleared.
            for (Overlap& o : overlaps_)
                if (o.touched == &c) o.touched = nullptr;
        }
        s.body = nullptr;
    }
}

void PhysicsWorld::rebuildBody(Rigidbody& rb) {
    detail::BodyState& s = *rb.state_;
    s.dirty = false;
    if (!s.id) return;
    btRigidBody& b = *s.body;
    if (s.inWorld) bt_->world.removeRigidBody(&b);
    s.inWorld = false;

    s.pose = poseOf(rb.gameObject());
    s.seen = rb.gameObject().transform().worldVersion();
    const btTransform bodyPose = bodyPoseAt(s.pose, rb.centerOfMass_);
    const btTransform toBody = bodyPose.inverse();
    std::sort(s.solids.begin(), s.solids.end(),
              [](auto* x, auto* y) { return x->state_->id < y->state_->id; });
    auto compound = std::make_unique<btCompoundShape>();
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    bool centred = true;
    for (Collider* c : s.solids) {
        shapes.push_back(c->makeShape(c->gameObject().transform().lossyScale()));
        const btTransform local = toBody * colliderTransform(*c);
        centred = centred && local.getOrigin().fuzzyZero() &&
                  std::fabs(std::fabs(local.getRotation().w()) - 1.f) < 1e-7f;
        compound->addChildShape(local, shapes.back().get());
    }
    const bool solid = !s.solids.empty();
    // One collider at the body's origin needs no compound around it (cheaper contacts).
    btCollisionShape* shape = &s.emptyShape;
    if (solid) shape = s.solids.size() == 1 && centred ? shapes.front().get() : compound.get();
    b.setCollisionShape(shape);
    s.compound = std::move(compound);
    s.childShapes = std::move(shapes);

    int flags = b.getCollisionFlags();
    if (rb.isKinematic_) {
        b.setMassProps(0.f, btVector3(0.f, 0.f, 0.f));
        b.setCollisionFlags((flags & ~btCollisionObject::CF_STATIC_OBJECT) |
                            btCollisionObject::CF_KINEMATIC_OBJECT);
        b.setLinearVelocity(btVector3(0.f, 0.f, 0.f));
        b.setAngularVelocity(btVector3(0.f, 0.f, 0.f));
    } else {
        const float mass = std::isfinite(rb.mass_) && rb.mass_ > 1e-4f ? rb.mass_ : 1e-4f;
        btVector3 inertia(0.4f * mass, 0.4f * mass, 0.4f * mass);
        if (solid) shape->calculateLocalInertia(mass, inertia);
        b.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        b.setMassProps(mass, inertia);
    }
    b.updateInertiaTensor();
    if (rb.useGravity_) {
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0.f, 0.f, 0.f));
    }
    rb.setConstraints(rb.constraints_);
    b.setWorldTransform(bodyPose);
    b.setInterpolationWorldTransform(bodyPose);
    s.placed = bodyPose;
    // A body without a solid collider is simulated but touches nothing.
    bt_->world.addRigidBody(&b, solid ? kGroupBody : 0, solid ? -1 : 0);
    b.forceActivationState(rb.isKinematic_ ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    b.activate(true);
    s.inWorld = true;
}

void PhysicsWorld::syncPoses() {
    // Game code moved a body: teleport it, velocities kept.
    for (Rigidbody* rb : bodies_) {
        detail::BodyState& s = *rb->state_;
        if (!s.inWorld) continue;
        // An unchanged world version is an unchanged pose: nothing to read or compare.
        const std::uint64_t version = rb->gameObject().transform().worldVersion();
        if (version == s.seen) continue;
        s.seen = version;
        const detail::Pose now = poseOf(rb->gameObject());
        if (now == s.pose) continue;
        s.pose = now;
        const btTransform t = bodyPoseAt(now, rb->centerOfMass_);
        s.body->setWorldTransform(t);
        s.body->setInterpolationWorldTransform(t);
        s.placed = t;
        s.body->activate(true);
    }
    // Colliders with objects of their own follow their objects; those on static objects stay.
    // A trigger that moved stays awake for one step, so that it also meets sleeping bodies.
    for (Collider* c : colliders_) {
        detail::ColliderState& s = *c->state_;
        if (!s.object || (!s.body && c->gameObject().isStatic())) continue;
        bool moved = false;
        if (const std::uint64_t version = c->gameObject().transform().worldVersion(); version != s.seen) {
            s.seen = version;
            const detail::Pose now = poseOf(c->gameObject());
            moved = !(now == s.pose);
            s.pose = now;
        }
        if (!moved) {
            if (s.awake) s.object->forceActivationState(ISLAND_SLEEPING);
            s.awake = false;
            continue;
        }
        s.object->setWorldTransform(colliderTransform(*c));
        bt_->world.updateSingleAabb(s.object.get());
        if (s.object->getUserIndex() == detail::KindTrigger) {
            s.object->forceActivationState(ACTIVE_TAG);
            s.awake = true;
        }
    }
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::onFixedStep(double dt) {
    const float step = static_cast<float>(dt);
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(step > 0.f)) return;
    sync();
    applyDrag(step);
    // Runs after the drag, so velocity that an action adds in this step is not damped until the
    // next one.
    for (btActionInterface* a : preStep_) a->updateAction(&bt_->world, step);
    // With 0 as the substep limit Bullet makes a single step of exactly this length, without
    // saving up time or interpolating.
    bt_->world.stepSimulation(step, 0, step);
    ++steps_;
    writeBack();
    std::vector<Overlap> now;
    findOverlaps(now);
    collectReports(now);
    // Last, because handlers may add, move or remove components, and by now the step has finished
    // walking the lists and has written the new poses.
    deliverReports();
}

void PhysicsWorld::applyDrag(float dt) {
    for (Rigidbody* rb : bodies_) {
        if (!rb->state_->inWorld || rb->isKinematic_) continue;
        btRigidBody& b = *rb->state_->body;
        // Drag 2 at a step of 0.02 keeps 0.96 of the velocity. Drag 60 would give -0.2, so the
        // factor stops at 0 rather than reverse the motion.
        if (rb->drag_ > 0.f) b.setLinearVelocity(b.getLinearVelocity() * std::max(0.f, 1.f - rb->drag_ * dt));
        if (rb->angularDrag_ > 0.f)
            b.setAngularVelocity(b.getAngularVelocity() * std::max(0.f, 1.f - rb->angularDrag_ * dt));
        if (rb->constraints_) {
            // Bullet applies these factors to forces and impulses, not to a velocity set directly;
            // multiplying here removes the speed along an axis whose factor is 0.
            b.setLinearVelocity(b.getLinearVelocity() * b.getLinearFactor());
            b.setAngularVelocity(b.getAngularVelocity() * b.getAngularFactor());
        }
    }
}

void PhysicsWorld::writeBack() {
    for (Rigidbody* rb : bodies_) {
        detail::BodyState& s = *rb->state_;
        if (!s.inWorld || rb->isKinematic_) continue;
        const btTransform& t = s.body->getWorldTransform();
        // Bullet left it where it was (asleep, or held still): the Transform has this pose.
        if (t == s.placed) continue;
        s.placed = t;
        Transform& tr = rb->gameObject().transform();
        const Quat q = toQuat(t.getRotation());
        tr.setPosition(toVec(t.getOrigin()) - q * rb->centerOfMass_);
        tr.setRotation(q);
        // Read back, so that rounding through a parent does not look like a move by game code.
        s.pose = poseOf(rb->gameObject());
        s.seen = tr.worldVersion();
    }
}

// ---------------------------------------------------------------- triggers

void PhysicsWorld::findOverlaps(std::vector<Overlap>& now) const {
    btCollisionDispatcher& d = bt_->dispatcher;
    for (int i = 0, n = d.getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        // A manifold may exist for a pair whose bounds meet while the shapes do not touch.
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        // Bullet may put either object first; this tells which side is the body and so which of a
        // point's two indices is its child.
        bool bodyFirst = false;
        if (a->getUserIndex() == detail::KindBody && b->getUserIndex() == detail::KindTrigger)
            bodyFirst = true;
        else if (!(a->getUserIndex() == detail::KindTrigger && b->getUserIndex() == detail::KindBody))
            continue;
        auto* trigger = static_cast<Collider*>((bodyFirst ? b : a)->getUserPointer());
        auto* body = static_cast<Rigidbody*>((bodyFirst ? a : b)->getUserPointer());
        // A trigger that rides on this body moves with it, so their contact is no event.
        if (trigger->state_->body == body || gone(*trigger) || gone(*body)) continue;
        // Stays at INT_MAX when no point really touches. Points at a positive distance are merely
        // close: child 0 at 0.02 and child 2 at -0.01 give child 2.
        int child = INT_MAX;
        for (int j = 0, k = m->getNumContacts(); j < k; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            if (p.getDistance() <= 0.f) child = std::min(child, bodyFirst ? p.m_index0 : p.m_index1);
        }
        if (child == INT_MAX) continue;
        const auto& solids = body->state_->solids;
        if (solids.empty()) continue;
        Collider* touched =
            child >= 0 && child < static_cast<int>(solids.size()) ? solids[child] : solids.front();
        now.push_back({trigger->state_->id, body->state_->id, trigger, body, touched, child});
    }
    // Pairs in order; a pair touching through several colliders has one entry for each.
    std::sort(now.begin(), now.end(), [](const Overlap& x, const Overlap& y) {
        // Ordered by id, not by address, so that reports come in the same order in every run. The
        // child comes last, which puts the lowest one first within its pair.
        return std::tie(x.triggerId, x.bodyId, x.child) < std::tie(y.triggerId, y.bodyId, y.child);
    });
}

void PhysicsWorld::collectReports(std::vector<Overlap>& touching) {
    // One entry per pair. It names the collider that touched first and keeps naming it while it
    // still touches, so that a report does not hop between the colliders of one body.
    std::vector<Overlap> now;
    // Each turn handles one run of equal keys: it starts at g, the inner loop moves i to its end,
    // and the next turn starts there.
    for (std::size_t g = 0, i = 0; g < touching.size(); g = i) {
        // The binary search relies on overlaps_ being in key order. It is built from sorted input,
        // and forgetPairsOf keeps the order of what remains.
        const auto was =
            std::lower_bound(overlaps_.begin(), overlaps_.end(), touching[g],
                             [](const Overlap& x, const Overlap& y) { return x.key() < y.key(); });
        const bool kept = was != overlaps_.end() && was->key() == touching[g].key();
        // Starts with the lowest child. If the last step named collider B and A and B both touch
        // now, the loop below picks B.
        Overlap pick = touching[g];
        for (i = g; i < touching.size() && touching[i].key() == touching[g].key(); ++i)
            if (kept && touching[i].touched == was->touched) pick = touching[i];
        now.push_back(pick);
    }

    std::vector<Report> enters;
    std::vector<Report> stays;
    const auto report = [](Report::Kind kind, const Overlap& o, Collider* touched) {
        return Report{kind,
                      o.triggerId,
                      o.bodyId,
                      Ref<Collider>(o.trigger),
                      Ref<Rigidbody>(o.body),
                      Ref<Collider>(touched)};
    };
    std::size_t i = 0;
    std::size_t j = 0;
    // Merges two lists sorted by key: a pair only in the old one is an exit, only in the new one
    // an enter, in both a stay. Old (1,5), (2,5) and new (2,5), (3,5) give an exit for trigger 1,
    // a stay for 2 and an enter for 3.
    while (i < overlaps_.size() || j < now.size()) {
        if (j == now.size() || (i < overlaps_.size() && overlaps_[i].key() < now[j].key())) {
            const Overlap& o = overlaps_[i++];
            if (gone(*o.trigger) || gone(*o.body)) continue;  // on its way out: no leave
            Collider* touched = o.touched;
            // The collider named before has left the body, so the first remaining one stands in; a
            // body with none left gets no exit report.
            if (!touched && !o.body->state_->solids.empty()) touched = o.body->state_->solids.front();
            if (touched) reports_.push_back(report(Report::Exit, o, touched));
        } else if (i == overlaps_.size() || now[j].key() < overlaps_[i].key()) {
            const Overlap& o = now[j++];
            enters.push_back(report(Report::Enter, o, o.touched));
        } else {
            ++i;
            const Overlap& o = now[j++];
            stays.push_back(report(Report::Stay, o, o.touched));
        }
    }
    // Replaced before any handler runs, so a component removed by a handler has its pairs dropped
    // from the new list, which the next step compares with.
    overlaps_ = std::move(now);
    // The exits are already in reports_, so handlers hear of a step's exits first, then its
    // enters, then its stays.
    reports_.insert(reports_.end(), std::make_move_iterator(enters.begin()),
                    std::make_move_iterator(enters.end()));
    reports_.insert(reports_.end(), std::make_move_iterator(stays.begin()),
                    std::make_move_iterator(stays.end()));
}

// Passing null for one side leaves that side out of the match, since stored pairs have both set.
// The pairs vanish without an exit.
void PhysicsWorld::forgetPairsOf(const Collider* trigger, const Rigidbody* body) {
    overlaps_.erase(std::remove_if(overlaps_.begin(), overlaps_.end(),
                                   [&](const Overlap& o) { return o.trigger == trigger || o.body == body; }),
                    overlaps_.end());
}

void PhysicsWorld::deliverReports() {
    std::vector<Report> batch;
    // Taken out of the member, so the loop does not depend on what happens to reports_ while
    // handlers run.
    batch.swap(reports_);
    // The pair is still what it was when the step saw it: same trigger, same body, both here.
    // An earlier report's handler may have removed either; then this report is dropped.
    const auto live = [](const Report& r) {
        // The ids matter besides the pointers: a component that a handler disabled and enabled
        // again has a new id, so a report from before does not reach it.
        const Collider* t = r.trigger.get();
        const Rigidbody* b = r.body.get();
        return t && b && t->state_ && t->state_->id == r.triggerId && b->state_ &&
               b->state_->id == r.bodyId && !gone(*t) && !gone(*b);
    };
    // Every receiver is checked just before its call: an earlier call may have removed it.
    const auto deliver = [](GameObject& o, Report::Kind kind, Collider& other) {
        // A copy, because a handler may change the object's component list during the walk. Weak
        // pointers let a removed receiver be skipped, and lock keeps the current one alive through
        // its call.
        std::vector<std::weak_ptr<Component>> receivers(o.components().begin(), o.components().end());
        for (const auto& w : receivers) {
            const std::shared_ptr<Component> c = w.lock();
            if (!c || gone(*c)) continue;
            switch (kind) {
                case Report::Enter:
                    c->onTriggerEnter(other);
                    break;
                case Report::Stay:
                    c->onTriggerStay(other);
                    break;
                case Report::Exit:
                    c->onTriggerExit(other);
                    break;
            }
        }
    };
    for (const Report& r : batch) {
        if (!live(r)) continue;
        // Both stay in memory until the end-of-frame sweep, whatever the handlers do.
        Collider& trigger = *r.trigger.get();
        Rigidbody& body = *r.body.get();
        // The trigger's object is told which solid collider touched it, the body's object which
        // trigger it touched.
        if (Collider* touched = r.touched.get()) deliver(trigger.gameObject(), r.kind, *touched);
        deliver(body.gameObject(), r.kind, trigger);
    }
}

// ---------------------------------------------------------------- queries

std::optional<SegmentHit> PhysicsWorld::castSegment(Vec3 from, Vec3 to, const Rigidbody* ignore) {
    const btVector3 a = toBt(from), b = toBt(to);
    // Turns away a segment of zero length as well as NaN coordinates, for which the comparison is
    // false.
    if (!((b - a).length() > 0.f)) return std::nullopt;
    // Bullet hands out non-const objects; the body is only compared with.
    const btCollisionObject* own = ignore ? &const_cast<Rigidbody*>(ignore)->bulletBody() : nullptr;
    detail::SegmentCast cast(a, b, own, kGroupBody | kGroupStatic);
    // There is no sync here, unlike in raycast: the cast sees Bullet as it stands, without the
    // changes still queued.
    bt_->world.getBroadphase()->rayTest(a, b, cast);
    if (!cast.hit) return std::nullopt;
    SegmentHit hit;
    hit.point = toVec(a.lerp(b, cast.fraction));
    hit.normal = toVec(cast.normal.normalized());
    // The fraction runs from 0 at `from` to 1 at `to`: 0.25 of a 4 m segment is a distance of 1 m.
    hit.distance = cast.fraction * (b - a).length();
    return hit;
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                bool hitTriggers) {
    const float len = glm::length(direction);
    // Bad input counts as no hit. An infinite maxDistance is accepted and cut to kLongestRay
    // below.
    if (!std::isfinite(len) || len < 1e-6f || !(maxDistance > 0.f) || !std::isfinite(origin.x) ||
        !std::isfinite(origin.y) || !std::isfinite(origin.z))
        return std::nullopt;
    // Brings in components that joined, changed or moved since the last step, so the ray meets the
    // scene as game code has left it.
    sync();
    const float reach = std::min(maxDistance, kLongestRay);
    const btVector3 from = toBt(origin);
    // Dividing by the length lets callers pass a direction of any length: (0,0,2) with a reach of
    // 5 still ends 5 m away.
    const btVector3 to = toBt(origin + direction / len * reach);

    // Bullet names the compound child it hit; keep it to name the collider.
    struct Closest final : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        int child = -1;
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            // For a compound Bullet puts the child's index in m_triangleIndex. Each new result is
            // closer than the one before, so the value left at the end belongs to the closest hit.
            child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
        }
    } cb(from, to);
    // All group bits are set, so no object's own mask turns the ray away and the mask on the next
    // line decides alone. A trigger's mask would otherwise let only bodies through.
    cb.m_collisionFilterGroup = -1;
    cb.m_collisionFilterMask = kGroupBody | kGroupStatic | (hitTriggers ? kGroupTrigger : 0);
    bt_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;

    RaycastHit hit;
    hit.point = toVec(cb.m_hitPointWorld);
    hit.normal = toVec(cb.m_hitNormalWorld.normalized());
    hit.distance = cb.m_closestHitFraction * reach;
    if (Rigidbody* rb = rigidbodyOf(cb.m_collisionObject)) {
        const auto& solids = rb->state_->solids;
        hit.rigidbody = rb;
        if (!solids.empty())
            hit.collider = cb.child >= 0 && cb.child < static_cast<int>(solids.size()) ? solids[cb.child]
                                                                                       : solids.front();
    } else if (Collider* c = colliderOf(cb.m_collisionObject)) {
        hit.collider = c;
        // Null for static geometry; for a trigger that rides on a body it is that body.
        hit.rigidbody = c->state_->body;
    }
    return hit;
}

}  // namespace engine
