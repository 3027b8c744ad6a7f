#pragma once
#include <memory>
#include <string>

#include "engine/core/reflect.h"
#include "engine/core/routine.h"

namespace engine {

class Engine;
class GameObject;
class Collider;

// Base of everything attached to a scene object. The hooks run in the engine's frame order:
// awake (when the object is first active: inside instantiate/add, or at first activation),
// onEnable, start (once, at the start phase of the frame after creation, only once enabled),
// fixedUpdate (per physics step), update, lateUpdate, onDisable, onDestroy (at the sweep).
class Component : public std::enable_shared_from_this<Component> {
  public:
    Component() = default;
    // Copies made by template instantiation copy the fields, never the bookkeeping.
    Component(const Component& other) : std::enable_shared_from_this<Component>(), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject& gameObject() const { return *owner_; }
    GameObject* owner() const { return owner_; }
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled, on an object active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }
    bool destroyPending() const { return destroyPending_; }

    // Declared fields, for content, copies and the scenario runner.
    virtual void reflect(FieldVisitor&) {}

    // Timed routines belong to this component and stop when its object is deactivated or
    // destroyed. The routine runs at once up to its first wait.
    RoutineId startRoutine(Routine r);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    std::shared_ptr<Component> sharedSelf() { return shared_from_this(); }

    // Hooks.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // The engine stops calling a per-frame hook that a component does not override: the
    // base versions mark themselves as unused. (So an override never calls them.)
    virtual void fixedUpdate() { unusedHooks_ |= kFixedHook; }
    virtual void update() { unusedHooks_ |= kUpdateHook; }
    virtual void lateUpdate() { unusedHooks_ |= kLateHook; }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // Trigger reports; `other` is the collider that touched.
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}

  private:
    friend class GameObject;
    friend class Engine;
    static constexpr unsigned char kFixedHook = 1, kUpdateHook = 2, kLateHook = 4;
    unsigned char unusedHooks_ = 0;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not
    bool destroyPending_ = false;
    bool inStartQueue_ = false;
    unsigned routineStops_ = 0;  // counts stops, so a routine stopped inside its first run ends
};

// Game behaviours derive from this; it is the engine's behaviour base.
class Behaviour : public Component {};

}  // namespace engine
