#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Engine;
class Log;
class TypeRegistry;

// Local pose of an object relative to its parent, and the world pose derived from it. The world
// pose is cached: a change of the local pose or of the parent marks the transform and everything
// below it stale, and the next read recomputes it from the nearest fresh ancestor down.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        markMoved();
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) {
        localRotation_ = glm::normalize(q);
        markMoved();
    }
    Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalEulerAngles(Vec3 deg) {
        localRotation_ = quatFromEuler(deg);
        markMoved();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        markMoved();
    }

    Vec3 position() const { return world().position; }
    void setPosition(Vec3 p);
    Quat rotation() const { return world().rotation; }
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(Vec3 deg) { setRotation(quatFromEuler(deg)); }
    Vec3 lossyScale() const { return world().scale; }

    Mat4 localMatrix() const;
    Mat4 worldMatrix() const { return world().matrix; }
    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }
    Vec3 transformPoint(Vec3 p) const;
    Vec3 inverseTransformPoint(Vec3 p) const;
    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
    // Turn about a world axis by degrees.
    void rotate(Vec3 axis, float degrees);

    // Counts changes of the world pose (own or inherited): two equal readings mean the pose did
    // not change in between, so a copy of it (a physics body's) can skip the comparison.
    std::uint64_t worldVersion() const {
        world();
        return version_;
    }

  private:
    friend class GameObject;
    friend class Engine;
    struct World {
        Mat4 matrix{1.f};
        Vec3 position{0.f};
        Quat rotation{1.f, 0.f, 0.f, 0.f};
        Vec3 scale{1.f};
    };
    const World& world() const {
        if (stale_) refresh();
        return world_;
    }
    void refresh() const;
    // The local pose or the parent changed: this transform and its subtree go stale. A stale
    // transform's subtree is stale already, so the walk stops there.
    void markMoved();

    GameObject& owner_;
    Vec3 localPosition_{0.f};
    Quat localRotation_{1.f, 0.f, 0.f, 0.f};
    Vec3 localScale_{1.f};
    mutable World world_;
    mutable bool stale_ = true;
    std::uint64_t version_ = 0;
};

// A scene object: name, tag, active flag, parent and ordered children, static flag, components.
// Objects are owned by the engine (or, for template prototypes, by their template); everything
// else holds a Ref<GameObject>.
class GameObject : public std::enable_shared_from_this<GameObject> {
  public:
    explicit GameObject(std::string name = "GameObject");
    // Children, components and the Transform hold this object's address, so a member-wise copy
    // would leave them tied to the wrong object. Use copyTree to duplicate.
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }
    bool isStatic() const { return static_; }
    void setStatic(bool s) { static_ = s; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* root();
    // Re-parent; with `keepWorldPose` the world position, rotation and (as far as possible)
    // scale stay as they are, otherwise the local values are kept.
    void setParent(GameObject* newParent, bool keepWorldPose = true);
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling() { setSiblingIndex(static_cast<int>(siblingCount()) - 1); }
    void setAsFirstSibling() { setSiblingIndex(0); }
    bool isChildOf(const GameObject& ancestor) const;
    // A descendant by slash-separated path of names ("Panel/Button"), inactive ones included.
    GameObject* findChild(std::string_view path) const;

    template <class T, class... Args>
    T& addComponent(Args&&... args);
    void addComponent(std::shared_ptr<Component> c);
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    // Self first, then children depth-first; inactive ones only with `includeInactive`.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // Null while the object is not attached, as for fresh results of copyTree.
    Engine* engine() const { return engine_; }
    bool destroyPending() const { return destroyPending_; }
    int scene() const { return scene_; }
    std::uint64_t serial() const { return serial_; }

    // Needs the object to be owned by a shared_ptr already, otherwise shared_from_this throws.
    // Building a Ref goes through here, so an object on the stack cannot be the target of one.
    std::shared_ptr<GameObject> sharedSelf() { return shared_from_this(); }

    // Deep copy of a tree, not attached to any engine, with references inside it pointing at
    // the copies. Root first, then depth-first. Components of unregistered types are skipped
    // with an error in `log`.
    static std::vector<std::shared_ptr<GameObject>> copyTree(const GameObject& source,
                                                             const TypeRegistry& types, Log& log);

  private:
    friend class Engine;
    std::size_t siblingCount() const;
    void refreshActive(bool parentActive);
    void collectSubtree(std::vector<GameObject*>& out);
    void attachComponent(const std::shared_ptr<Component>& c);

    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    // Cached as activeSelf_ && the parent's value. refreshActive maintains it, so a change to
    // activeSelf_ or parent_ has to be followed by that call.
    bool activeInHierarchy_ = true;
    bool static_ = false;
    bool destroyPending_ = false;
    int scene_ = 0;
    std::uint64_t serial_ = 0;
    Engine* engine_ = nullptr;
    // Non-owning links, kept in step: a child's parent_ and the entry in that parent's children_
    // must change together. The order of children_ is the sibling order.
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    // Shared so that the weak pointer inside a Ref can tell when a component is gone.
    std::vector<std::shared_ptr<Component>> components_;
    Transform transform_;
};

template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *c;
    // On an active object attached to an engine, activation happens inside this call, before the
    // caller gets the reference. Values the component needs at that point must be passed as
    // constructor arguments.
    attachComponent(c);
    return ref;
}

template <class T>
T* GameObject::getComponent() const {
    // dynamic_cast also accepts a base class or interface as T; with several matches the one added
    // first wins.
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    // An inactive object has no active descendants, so the whole subtree can be skipped.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto* child : children_)
        if (auto* t = child->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    // Own components come before those of the children, so the first element is what
    // getComponentInChildren returns for the same flag.
    for (auto* t : getComponents<T>()) out.push_back(t);
    for (auto* child : children_)
        for (auto* t : child->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
    // Starts at this object itself and pays no attention to active state.
    for (const GameObject* o = this; o; o = o->parent_)
        if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
}

namespace detail {
// These members are defined here because they need the complete GameObject, which the header
// declaring them only forward-declares.
template <class T>
GameObject* RefSlotFor<T>::object() const {
    T* t = r_.get();
    if constexpr (std::is_same_v<T, GameObject>)
        return t;
    else
        return t ? t->owner() : nullptr;
}
template <class T>
Component* RefSlotFor<T>::component() const {
    if constexpr (std::is_same_v<T, GameObject>)
        return nullptr;
    else
        return r_.get();
}
template <class T>
bool RefSlotFor<T>::assign(GameObject* o) {
    if (!o) {
        r_.reset();
        return true;
    }
    if constexpr (std::is_same_v<T, GameObject>) {
        r_ = Ref<T>(o);
        return true;
    } else {
        T* t = o->getComponent<T>();
        // If `o` has no such component, the reference ends up empty and the result is false; the
        // previous target is not kept.
        r_ = Ref<T>(t);
        return t != nullptr;
    }
}
template <class T>
bool RefSlotFor<T>::assignComponent(Component* c) {
    if constexpr (std::is_same_v<T, GameObject>) {
        // An object reference given a component points at that component's owner.
        r_ = Ref<T>(c ? c->owner() : nullptr);
        return c != nullptr;
    } else {
        T* t = dynamic_cast<T*>(c);
        r_ = Ref<T>(t);
        // A null `c` clears the reference and counts as success, while a component of another type
        // also clears it but reports failure.
        return t != nullptr || c == nullptr;
    }
}
}  // namespace detail

}  // namespace engine
