/*
 * Keeps an object tree consistent while it is moved, re-parented, switched on and off, or copied.
 * Pose changes push only a stale mark down the tree, and reads pull fresh poses from the parents.
 * Activity is pushed down at once, and components follow it through the engine. Parent and child
 * links are raw pointers held on both sides, so a change of parent must update both before pose
 * and activity are worked out again. Without an engine the tree still works, but activity changes
 * reach no component and routines do not start.
 */
#include "engine/core/object.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/types.h"

namespace engine {

namespace {
// Points references inside a copied tree at the copies.
class RemapVisitor final : public FieldVisitor {
  public:
    RemapVisitor(const std::unordered_map<const GameObject*, GameObject*>& objects,
                 const std::unordered_map<const Component*, Component*>& components)
        : objects_(objects), components_(components) {}
    void visit(std::string_view, bool&) override {}
    void visit(std::string_view, int&) override {}
    void visit(std::string_view, float&) override {}
    void visit(std::string_view, std::string&) override {}
    void visit(std::string_view, Vec2&) override {}
    void visit(std::string_view, Vec3&) override {}
    void visit(std::string_view, Vec4&) override {}
    void visit(std::string_view, AssetSlot&) override {}
    // Records and lists are walked into, so a reference nested inside them at any depth is
    // remapped too.
    void visit(std::string_view, RecordSlot& r) override { r.reflect(*this); }
    void visit(std::string_view, ListSlot& l) override {
        for (std::size_t i = 0; i < l.size(); ++i) l.element(*this, i);
    }
    // A target outside the copied tree is in neither map, so such a reference keeps pointing at
    // the original.
    void visit(std::string_view, RefSlot& r) override {
        if (r.isComponent()) {
            if (auto it = components_.find(r.component()); it != components_.end())
                r.assignComponent(it->second);
        } else if (auto it = objects_.find(r.object()); it != objects_.end()) {
            r.assign(it->second);
        }
    }

  private:
    // Held by reference: both maps must outlive the visitor and be complete before the first
    // visit.
    const std::unordered_map<const GameObject*, GameObject*>& objects_;
    const std::unordered_map<const Component*, Component*>& components_;
};

}  // namespace

// Works in three passes, because a child or a reference may point at an object that comes later in
// the list: first create every object with its components, then link parents and children, then
// remap references.
std::vector<std::shared_ptr<GameObject>> GameObject::copyTree(const GameObject& source,
                                                              const TypeRegistry& types, Log& log) {
    // made gets exactly one entry per node in the same order, so nodes[i] and made[i] are source
    // and copy; the linking pass relies on this.
    std::vector<GameObject*> nodes;
    const_cast<GameObject&>(source).collectSubtree(nodes);

    std::unordered_map<const GameObject*, GameObject*> objMap;
    std::unordered_map<const Component*, Component*> compMap;
    std::vector<std::shared_ptr<GameObject>> made;
    made.reserve(nodes.size());
    for (const GameObject* src : nodes) {
        auto o = std::make_shared<GameObject>(src->name_);
        o->tag_ = src->tag_;
        o->activeSelf_ = src->activeSelf_;
        o->static_ = src->static_;
        o->transform_.localPosition_ = src->transform_.localPosition_;
        o->transform_.localRotation_ = src->transform_.localRotation_;
        o->transform_.localScale_ = src->transform_.localScale_;
        for (const auto& c : src->components_) {
            if (c->destroyPending_) continue;
            const Component& comp =
                *c;  // named first: typeid of a call through the pointer looks like a side effect
            const TypeRegistry::Entry* e = types.byType(typeid(comp));
            if (!e) {
                log.error(std::string("component type ") + typeid(comp).name() +
                          " is not registered and was not copied");
                continue;
            }
            auto copy = e->clone(*c);
            // The copy must belong to the new object: a component finds its engine, activity and
            // routines through its owner.
            copy->owner_ = o.get();
            compMap[c.get()] = copy.get();
            o->components_.push_back(std::move(copy));
        }
        objMap[src] = o.get();
        made.push_back(std::move(o));
    }
    // Links are written directly instead of through setParent: the local poses are already right,
    // and the new transforms start out stale, so there is no cached pose to invalidate.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        for (const GameObject* child : nodes[i]->children_) {
            GameObject* c = objMap[child];
            c->parent_ = made[i].get();
            made[i]->children_.push_back(c);
        }
    RemapVisitor remap(objMap, compMap);
    for (auto& o : made)
        for (auto& c : o->components_) c->reflect(remap);
    return made;
}

// ---- Transform

void Transform::markMoved() {
    // Stopping here relies on a rule: nothing below a stale transform is fresh. refresh keeps it
    // by bringing the parent up to date first. Several moves between two reads therefore raise
    // version_ once.
    if (stale_) return;
    stale_ = true;
    ++version_;
    for (GameObject* child : owner_.children()) child->transform().markMoved();
}

void Transform::refresh() const {
    // The same expressions as walking the chain on every read, so cached and uncached poses
    // are bit for bit equal.
    const GameObject* p = owner_.parent();
    if (!p) {
        world_ = {localMatrix(), localPosition_, localRotation_, localScale_};
    } else {
        // world() refreshes the parent first if needed, so the recursion climbs to the nearest
        // fresh ancestor. With an unrotated parent at x 10 and scale 2, a local x of 1 gives a
        // world x of 10 + 2 * 1 = 12.
        const World& pw = p->transform().world();
        world_.matrix = pw.matrix * localMatrix();
        world_.position = Vec3(pw.matrix * Vec4(localPosition_, 1.f));
        world_.rotation = glm::normalize(pw.rotation * localRotation_);
        world_.scale = pw.scale * localScale_;
    }
    stale_ = false;
}

void Transform::setPosition(Vec3 pos) {
    const GameObject* p = owner_.parent();
    localPosition_ = p ? p->transform().inverseTransformPoint(pos) : pos;
    markMoved();
}

void Transform::setRotation(Quat q) {
    const GameObject* p = owner_.parent();
    // Takes the parent's turn off from the left, the reverse of the product in refresh. For a
    // parent heading of 90 and a wanted heading of 120, the local heading becomes 30.
    localRotation_ = glm::normalize(p ? glm::inverse(p->transform().rotation()) * q : q);
    markMoved();
}

// The product applies scale to a point first, then rotation, then translation.
Mat4 Transform::localMatrix() const {
    Mat4 m = glm::translate(Mat4(1.f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

Vec3 Transform::transformPoint(Vec3 p) const {
    return Vec3(worldMatrix() * Vec4(p, 1.f));
}

Vec3 Transform::inverseTransformPoint(Vec3 p) const {
    // Built from the parts so that a zero scale component gives 0 there, never NaN.
    const Vec3 local = glm::inverse(rotation()) * (p - position());
    // Undoes the pose in reverse order: position, rotation, then scale. For an unrotated transform
    // at x 10 with scale 2, a world x of 14 gives (14 - 10) / 2 = 2.
    const Vec3 s = lossyScale();
    auto div = [](float a, float b) { return b == 0.f ? 0.f : a / b; };
    return {div(local.x, s.x), div(local.y, s.y), div(local.z, s.z)};
}

void Transform::rotate(Vec3 axis, float degrees) {
    // Normalizing a zero axis would put NaN into the rotation, so a near-zero axis means no turn.
    if (glm::length(axis) < 1e-6f) return;
    setRotation(glm::angleAxis(glm::radians(degrees), glm::normalize(axis)) * rotation());
}

// ---- GameObject

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

void GameObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    // A root has no parent to hold it back, so it counts as having an active one.
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::refreshActive(bool parentActive) {
    const bool was = activeInHierarchy_;
    activeInHierarchy_ = activeSelf_ && parentActive;
    // Children depend only on this result and their own flag, so an unchanged result ends the
    // walk. Switching on an object under an inactive parent stops here and runs no hooks.
    if (was == activeInHierarchy_) return;
    if (engine_) {
        // Copy: a hook may add components.
        auto comps = components_;
        for (auto& c : comps) {
            if (activeInHierarchy_)
                engine_->activateComponent(*c);
            else
                engine_->deactivateComponent(*c);
        }
    }
    // Copied as well, since a hook run further down may change the child list during the loop.
    auto kids = children_;
    for (auto* child : kids) child->refreshActive(activeInHierarchy_);
}

void GameObject::setParent(GameObject* newParent, bool keepWorldPose) {
    if (newParent == parent_) return;
    // Refuse cycles: a parent may not become its own descendant.
    if (newParent && (newParent == this || newParent->isChildOf(*this))) return;
    // Read before the links change, while the old parent still defines the world pose. The read
    // also leaves this transform fresh, so the later markMoved does not stop early and reaches the
    // subtree.
    const Vec3 wp = transform_.position();
    const Quat wr = transform_.rotation();
    const Vec3 ws = transform_.lossyScale();
    scene_ = newParent ? newParent->root()->scene_ : root()->scene_;
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    transform_.markMoved();
    if (keepWorldPose) {
        transform_.setPosition(wp);
        transform_.setRotation(wr);
        // The parent's scale is divided out: world scale 6 under a parent of scale 3 gives local
        // scale 2. A zero parent scale gives 0 instead of infinity or NaN.
        const Vec3 ps = parent_ ? parent_->transform_.lossyScale() : Vec3(1.f);
        auto div = [](float a, float b) { return b == 0.f ? 0.f : a / b; };
        transform_.setLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
    }
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

std::size_t GameObject::siblingCount() const {
    if (parent_) return parent_->children_.size();
    return 1;
}

int GameObject::siblingIndex() const {
    if (!parent_) return 0;
    const auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void GameObject::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // The object is already out of the list, so index is its final place and the list size means
    // last. In A B C D, moving A to 2 gives B C A D, and 9 is clamped to 3, the end.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

bool GameObject::isChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

// Follows the first child of each name and never backtracks. Empty parts are skipped, so "A//B"
// equals "A/B", and an empty path returns this object itself.
GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (auto* c : cur->children_)
            if (c->name_ == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

void GameObject::addComponent(std::shared_ptr<Component> c) {
    if (c) attachComponent(c);
}

void GameObject::attachComponent(const std::shared_ptr<Component>& c) {
    // Owner and list entry come before the engine calls, so code run by them already finds the
    // component on its object.
    c->owner_ = this;
    components_.push_back(c);
    if (engine_) {
        engine_->registerComponent(*c);
        if (activeInHierarchy_) engine_->activateComponent(*c);
    }
}

// Parents come before their children, and siblings keep their order; copyTree takes its root-first
// result from this.
void GameObject::collectSubtree(std::vector<GameObject*>& out) {
    out.push_back(this);
    for (auto* c : children_) c->collectSubtree(out);
}

// ---- Component

Component::~Component() = default;

// Needs an owner that is attached to an engine; neither pointer is checked.
Engine& Component::engine() const {
    return *owner_->engine();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // While detached or inactive only the flag changes, and no hook runs.
    if (!owner_ || !owner_->engine() || !owner_->activeInHierarchy()) return;
    if (on) {
        owner_->engine()->activateComponent(*this);
    } else if (enabledCalled_) {
        // Cleared before the hook, so onDisable runs once for each time the flag was set.
        enabledCalled_ = false;
        onDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy();
}

// Returns 0 when there is no engine to run the routine, and the routine is then dropped.
RoutineId Component::startRoutine(Routine r) {
    if (!owner_ || !owner_->engine()) return 0;
    return owner_->engine()->startRoutine(*this, std::move(r));
}

void Component::stopRoutine(RoutineId id) {
    if (owner_ && owner_->engine()) owner_->engine()->stopRoutine(id);
}

void Component::stopAllRoutines() {
    if (owner_ && owner_->engine()) owner_->engine()->stopRoutinesOf(*this);
}

}  // namespace engine
