#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "engine/content/content.h"
#include "engine/content/template.h"
#include "engine/prefs/pref_store.h"

namespace engine {

namespace {

bool waitOver(const Routine::promise_type& p, const Time& t) {
    switch (p.wait) {
        case WaitKind::None:
            return true;
        case WaitKind::Frame:
            return static_cast<double>(t.frameCount) > p.waitedFrom;
        // A little slack so that 30 frames of 1/60 s make 0.5 s despite rounding.
        case WaitKind::GameSeconds:
            return t.time - p.waitedFrom >= p.seconds - 1e-7;
        case WaitKind::RealSeconds:
            return t.realtimeSinceStartup - p.waitedFrom >= p.seconds - 1e-7;
    }
    return true;
}

void markWaitStart(Routine::promise_type& p, const Time& t) {
    switch (p.wait) {
        case WaitKind::Frame:
            p.waitedFrom = static_cast<double>(t.frameCount);
            break;
        case WaitKind::GameSeconds:
            p.waitedFrom = t.time;
            break;
        case WaitKind::RealSeconds:
            p.waitedFrom = t.realtimeSinceStartup;
            break;
        case WaitKind::None:
            break;
    }
}

}  // namespace

Engine::Engine(Config config)
    : prefs_(std::make_unique<PrefStore>(config.prefsFile)),
      content_(std::make_unique<Content>(config.contentDir, types_, log_)) {
    // Gives objects made before any scene load a scene to belong to; it has id 1, so nextSceneId_
    // begins at 2.
    scenes_.push_back({activeScene_, "(runtime)"});
}

Engine::~Engine() {
    // Let every component release what it holds (bodies, sources) while services still exist.
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->parent()) roots.push_back(o.get());
    // Called directly, without the queue: there is no later sweep, and every object hangs under
    // one of these roots.
    destroyNow(roots);
    for (auto& e : routines_)
        if (e.handle) e.handle.destroy();
    routines_.clear();
    objects_.clear();
    services_.clear();
}

// ---------------------------------------------------------------- frames

void Engine::step(double realDelta) {
    // A NaN let through would stick in the running totals for good. The frame still runs, with no
    // time passing.
    if (realDelta < 0 || !std::isfinite(realDelta)) realDelta = 0;
    inFrame_ = true;
    time_.frameCount++;
    time_.unscaledDeltaTime = realDelta;
    time_.realtimeSinceStartup += realDelta;
    // Clamped first, then scaled: with a maximum of 0.1 s and scale 0.5, a 0.4 s frame gives 0.05
    // s of game time but 0.4 s of real time.
    time_.deltaTime = std::min(realDelta, time_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;
    clock_.advanceSeconds(realDelta);

    // What was made before this frame starts now; what the input phase makes (a screen a
    // button opens) starts in the next frame, as everything else made during a frame.
    std::vector<Component*> due;
    due.swap(startQueue_);
    // Indexed: a hook may create a service on first use (a button handler reaching one).
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->onInput();
    runStarts(due);

    time_.fixedAccumulator += time_.deltaTime;
    // Bounded: a long frame runs at most maximumDeltaTime of physics.
    int steps = 0;
    // The extra step leaves room for the remainder of the last frame: 0.25 s at 0.0625 s a step
    // gives 4 + 1 = 5.
    const int maxSteps = static_cast<int>(std::ceil(time_.maximumDeltaTime / time_.fixedDeltaTime)) + 1;
    // The slack lets a step run when rounding leaves the sum a hair short; the remainder can then
    // dip below zero, which is reset after the loop.
    while (time_.fixedAccumulator >= time_.fixedDeltaTime - 1e-9 && steps < maxSteps) {
        time_.fixedAccumulator -= time_.fixedDeltaTime;
        ++steps;
        runHooks(fixedHooks_, &Component::fixedUpdate, Component::kFixedHook);
        for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->onFixedStep(time_.fixedDeltaTime);
    }
    // A timeScale above 1 can bring in more time than the cap covers. The rest is dropped so that
    // later frames do not chase a backlog.
    if (steps == maxSteps) time_.fixedAccumulator = 0;
    if (time_.fixedAccumulator < 0) time_.fixedAccumulator = 0;

    runHooks(updateHooks_, &Component::update, Component::kUpdateHook);
    runRoutines();
    runHooks(lateHooks_, &Component::lateUpdate, Component::kLateHook);
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->onAfterUpdate();
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->onRender();

    sweep();
    // Active objects of a scene loaded here get awake and onEnable now; their start waits in the
    // queue for the next frame.
    applySceneRequests();
    sweep();  // what scene changes destroyed
    inFrame_ = false;
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->onEndFrame();
    prefs_->saveIfChanged(time_.realtimeSinceStartup);
}

// A hook whose call leaves its unused bit set needs no further calls. The list is being walked, so
// the component is only flagged here and sweep() rebuilds the lists without it.
void Engine::runHooks(std::vector<Component*>& list, void (Component::*hook)(), unsigned char unusedBit) {
    // Components registered during the loop wait for the next frame (they have not started).
    for (std::size_t i = 0, n = list.size(); i < n; ++i) {
        // Fetched by index each time, because a hook that creates a component appends to this list
        // and may move its storage.
        Component* c = list[i];
        // Tested just before each call, so a component switched off by an earlier hook is skipped
        // in the same pass. One waiting for destruction still gets its hooks until the sweep.
        if (c && c->started_ && c->enabled_ && c->owner_->activeInHierarchy_) {
            (c->*hook)();
            if (c->unusedHooks_ & unusedBit) hooksDirty_ = true;
        }
    }
}

// Rebuilds from components_, which keeps registration order. Nulls there must already stand for
// destroyed components, or their pointers would come back into the lists.
void Engine::refreshHookLists() {
    auto keep = [this](std::vector<Component*>& list, unsigned char bit) {
        list.clear();
        for (Component* c : components_)
            if (c && !(c->unusedHooks_ & bit)) list.push_back(c);
    };
    keep(fixedHooks_, Component::kFixedHook);
    keep(updateHooks_, Component::kUpdateHook);
    keep(lateHooks_, Component::kLateHook);
}

// The batch was swapped out of startQueue_, so whatever a start creates is queued for the next
// frame instead of growing this loop.
void Engine::runStarts(std::vector<Component*>& batch) {
    for (Component* c : batch) {
        if (!c) continue;
        // Cleared even if start is not run now, so that a component disabled at its turn can be
        // queued again by activateComponent.
        c->inStartQueue_ = false;
        if (!c->started_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            c->start();
        }
    }
}

// ---------------------------------------------------------------- components

void Engine::registerComponent(Component& c) {
    components_.push_back(&c);
    fixedHooks_.push_back(&c);
    updateHooks_.push_back(&c);
    lateHooks_.push_back(&c);
}

// Brings a component up in order: awake once, onEnable on each activation, start once from the
// queue. Each flag is set before its hook, so a nested call from inside the hook does not run it
// again.
void Engine::activateComponent(Component& c) {
    if (c.destroyPending_ || !c.owner_ || !c.owner_->activeInHierarchy_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
        if (!c.owner_->activeInHierarchy_) return;  // awake deactivated its object
    }
    if (c.enabled_ && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.onEnable();
    }
    // inStartQueue_ keeps one entry per component: switched off and on again before its start, it
    // gets a second onEnable but still a single start.
    if (c.enabled_ && !c.started_ && !c.inStartQueue_) {
        c.inStartQueue_ = true;
        startQueue_.push_back(&c);
    }
}

// enabledCalled_ pairs each onDisable with an earlier onEnable. Routines stop either way and are
// not resumed on reactivation. A queued start stays queued, as runStarts checks again.
void Engine::deactivateComponent(Component& c) {
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.onDisable();
    }
    stopRoutinesOf(c);
}

// ---------------------------------------------------------------- objects

GameObject& Engine::createObject(std::string name, GameObject* parent) {
    auto o = std::make_shared<GameObject>(std::move(name));
    GameObject& ref = *o;
    adopt(std::move(o), parent);
    return ref;
}

void Engine::adopt(std::shared_ptr<GameObject> o, GameObject* parent) {
    o->engine_ = this;
    o->serial_ = nextSerial_++;
    o->scene_ = activeScene_;
    GameObject* raw = o.get();
    objects_.push_back(std::move(o));
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(raw);
        raw->transform_.markMoved();
        raw->scene_ = parent->root()->scene_;
    }
    raw->activeInHierarchy_ = raw->activeSelf_ && (!parent || parent->activeInHierarchy_);
}

GameObject& Engine::instantiate(const Template& t, GameObject* parent) {
    return cloneTree(t.root(), parent, activeScene_, true);
}

GameObject& Engine::instantiate(const GameObject& source, GameObject* parent) {
    return cloneTree(source, parent, activeScene_, true);
}

GameObject& Engine::cloneTree(const GameObject& source, GameObject* parent, int sceneId, bool cloneName) {
    std::vector<std::shared_ptr<GameObject>> made = GameObject::copyTree(source, types_, log_);
    GameObject& root = *made.front();
    if (cloneName) root.name_ += "(Clone)";
    const bool parentActive = !parent || parent->activeInHierarchy_;
    for (std::size_t i = 0; i < made.size(); ++i) {
        GameObject* o = made[i].get();
        o->engine_ = this;
        o->serial_ = nextSerial_++;
        o->scene_ = sceneId;
        const bool pActive = o->parent_ ? o->parent_->activeInHierarchy_ : parentActive;
        o->activeInHierarchy_ = o->activeSelf_ && pActive;
        objects_.push_back(made[i]);
    }
    if (parent) {
        root.parent_ = parent;
        parent->children_.push_back(&root);
        root.transform_.markMoved();
        root.scene_ = parent->root()->scene_;
    }
    for (auto& o : made)
        for (auto& c : o->components_) registerComponent(*c);
    // Lifecycle once the whole copy is in place, so awake may reach any part of it.
    for (auto& o : made) {
        if (!o->activeInHierarchy_) continue;
        auto comps = o->components_;
        for (auto& c : comps) activateComponent(*c);
    }
    return root;
}

// Marks the whole subtree but queues just its root, so destroying a child afterwards does nothing.
// A child destroyed before its parent leaves both queued, which destroyNow sorts out.
void Engine::destroy(GameObject& o) {
    if (o.destroyPending_ || o.engine_ != this) return;
    std::vector<GameObject*> tree;
    o.collectSubtree(tree);
    for (auto* t : tree) t->destroyPending_ = true;
    pendingDestroy_.push_back(&o);
}

void Engine::destroy(Component& c) {
    // A component of an object already on its way out goes with it; queued on its own it would
    // outlive its memory when the object is freed earlier in the same sweep.
    if (c.destroyPending_ || (c.owner_ && c.owner_->destroyPending_)) return;
    c.destroyPending_ = true;
    pendingComponentDestroy_.push_back(&c);
}

void Engine::keepAcrossLoads(GameObject& o) {
    o.root()->scene_ = kKeptScene;
}

GameObject* Engine::find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->activeInHierarchy_ && o->name_ == name) return o.get();
    return nullptr;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    return nullptr;
}

// The pointers do not own their objects and hold only until a sweep frees them.
std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Engine::allObjects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (const auto& o : objects_) out.push_back(o.get());
    return out;
}

// ---------------------------------------------------------------- sweep

void Engine::sweep() {
    // Hooks may destroy more; bounded so a hook that destroys forever cannot hang a frame.
    for (int round = 0; round < 64 && (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty());
         ++round) {
        std::vector<Component*> comps;
        comps.swap(pendingComponentDestroy_);
        for (Component* c : comps) {
            if (!c->owner_ || c->owner_->destroyPending_) continue;  // goes with its object
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->onDisable();
            }
            if (c->awoken_) c->onDestroy();
            stopRoutinesOf(*c);
            std::replace(components_.begin(), components_.end(), c, static_cast<Component*>(nullptr));
            std::replace(startQueue_.begin(), startQueue_.end(), c, static_cast<Component*>(nullptr));
            auto& list = c->owner_->components_;
            list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }),
                       list.end());
        }
        std::vector<GameObject*> roots;
        roots.swap(pendingDestroy_);
        destroyNow(roots);
    }
    const std::size_t before = components_.size();
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
    // Destroyed components must leave the hook lists before their memory goes.
    if (hooksDirty_ || components_.size() != before) refreshHookLists();
    hooksDirty_ = false;
    routines_.erase(
        std::remove_if(routines_.begin(), routines_.end(), [](const RoutineEntry& e) { return !e.handle; }),
        routines_.end());
}

void Engine::destroyNow(const std::vector<GameObject*>& roots) {
    if (roots.empty()) return;
    // A root inside another root's tree (a child destroyed, then its parent) goes with that
    // tree, so that no hook runs twice.
    const std::unordered_set<const GameObject*> asked(roots.begin(), roots.end());
    std::unordered_set<const GameObject*> taken;
    std::vector<GameObject*> tops;
    for (GameObject* r : roots) {
        bool inner = false;
        for (const GameObject* p = r->parent_; p && !inner; p = p->parent_) inner = asked.count(p) > 0;
        if (!inner && taken.insert(r).second) tops.push_back(r);
    }
    std::vector<GameObject*> all;
    for (GameObject* r : tops) {
        r->collectSubtree(all);
    }
    for (auto* o : all) o->destroyPending_ = true;
    // "disabled" for the whole tree, then "destroyed", while the tree is intact.
    for (auto* o : all)
        for (auto& c : o->components_)
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->onDisable();
            }
    for (auto* o : all)
        for (auto& c : o->components_) {
            c->destroyPending_ = true;
            if (c->awoken_) c->onDestroy();
        }
    std::unordered_map<const Component*, bool> gone;
    for (auto* o : all)
        for (auto& c : o->components_) {
            gone[c.get()] = true;
            stopRoutinesOf(*c);
        }
    for (auto*& c : components_)
        if (c && gone.count(c)) c = nullptr;
    for (auto*& c : startQueue_)
        if (c && gone.count(c)) c = nullptr;
    // A component asked to go on its own may go with its object first (a scene unload, or a
    // destroy hook that removes a component of an object destroyed in the same sweep).
    std::erase_if(pendingComponentDestroy_, [&gone](const Component* c) { return gone.count(c) > 0; });
    for (GameObject* r : tops) {
        if (r->parent_) {
            auto& sib = r->parent_->children_;
            sib.erase(std::remove(sib.begin(), sib.end(), r), sib.end());
            r->parent_ = nullptr;
        }
    }
    std::unordered_map<const GameObject*, bool> dead;
    for (auto* o : all) dead[o] = true;
    // Keep the shared pointers until every list is consistent, then let them go.
    std::vector<std::shared_ptr<GameObject>> release;
    auto it =
        std::stable_partition(objects_.begin(), objects_.end(),
                              [&](const std::shared_ptr<GameObject>& o) { return !dead.count(o.get()); });
    release.assign(std::make_move_iterator(it), std::make_move_iterator(objects_.end()));
    objects_.erase(it, objects_.end());
    for (auto& o : release) {
        o->children_.clear();
        o->parent_ = nullptr;
        // Someone may still hold it: its world pose is its local one now.
        o->transform_.markMoved();
    }
    release.clear();
}

// ---------------------------------------------------------------- scenes

void Engine::loadScene(int buildIndex) {
    sceneRequests_.push_back({SceneRequest::Load, buildIndex, {}, 0});
}

void Engine::loadSceneAdditive(const std::string& name) {
    sceneRequests_.push_back({SceneRequest::Additive, -1, name, 0});
}

void Engine::unloadSceneAsync(const std::string& name) {
    // Asked for in frame 10 it holds 11, so the pass at the end of frame 10 puts it off and the
    // one at the end of frame 11 runs it.
    sceneRequests_.push_back({SceneRequest::Unload, -1, name, time_.frameCount + 1});
}

std::vector<std::string> Engine::loadedScenes() const {
    std::vector<std::string> out;
    for (const auto& s : scenes_) out.push_back(s.name);
    return out;
}

void Engine::applySceneRequests() {
    std::vector<SceneRequest> later;
    std::vector<SceneRequest> now;
    now.swap(sceneRequests_);
    for (auto& r : now) {
        if (r.kind == SceneRequest::Unload && r.notBeforeFrame > time_.frameCount) {
            later.push_back(r);
            continue;
        }
        if (r.kind == SceneRequest::Load) {
            auto data = content_->sceneByIndex(r.buildIndex);
            if (!data) {
                log_.error("Scene with build index " + std::to_string(r.buildIndex) + " could not be loaded");
                continue;
            }
            std::vector<GameObject*> roots;
            for (auto& o : objects_)
                if (!o->parent_ && o->scene_ != kKeptScene && !o->destroyPending_) roots.push_back(o.get());
            for (auto* o : roots) destroy(*o);
            sweep();
            scenes_.clear();
            activeScene_ = nextSceneId_++;
            scenes_.push_back({activeScene_, data->name});
            instantiateScene(*data, activeScene_);
        } else if (r.kind == SceneRequest::Additive) {
            auto data = content_->sceneByName(r.name);
            if (!data) {
                log_.error("Scene '" + r.name + "' could not be loaded");
                continue;
            }
            const int id = nextSceneId_++;
            scenes_.push_back({id, data->name});
            instantiateScene(*data, id);
        } else {
            auto it = std::find_if(scenes_.begin(), scenes_.end(),
                                   [&](const LoadedScene& s) { return s.name == r.name; });
            if (it == scenes_.end()) {
                log_.warning("Scene '" + r.name + "' is not loaded; nothing to unload");
                continue;
            }
            const int id = it->id;
            scenes_.erase(it);
            for (auto& o : objects_)
                if (!o->parent_ && o->scene_ == id) destroy(*o);
        }
    }
    for (auto& r : later) sceneRequests_.push_back(r);
}

// Each root is copied and woken before the next is made, so an awake in an early root cannot find
// objects of a later one.
void Engine::instantiateScene(const SceneData& data, int sceneId) {
    for (const auto& t : data.roots) cloneTree(t->root(), nullptr, sceneId, false);
}

// ---------------------------------------------------------------- routines

RoutineId Engine::startRoutine(Component& owner, Routine r) {
    if (!r.valid()) return 0;
    if (!owner.owner_ || !owner.owner_->activeInHierarchy_ || owner.destroyPending_) {
        log_.warning("A routine could not be started because its object is inactive");
        return 0;
    }
    const RoutineId id = nextRoutine_++;
    // From here the engine owns the coroutine frame and must destroy it on every path.
    Routine::Handle h = r.release();
    // Not listed yet while it runs to its first wait: a stop in that run (its object deactivated
    // and at once reactivated, say) shows only in the owner's count.
    const unsigned stops = owner.routineStops_;
    if (!resumeRoutine(h) || owner.routineStops_ != stops) {
        h.destroy();
        return id;
    }
    // The weak pointer lets runRoutines notice a freed owner before it touches the raw one.
    routines_.push_back({id, &owner, owner.weak_from_this(), h});
    return id;
}

// Works from the inside out: if A awaits B, B runs first, and when B ends it is destroyed and A
// goes on in the same frame. Returns true while something in the chain still waits.
bool Engine::resumeRoutine(Routine::Handle h) {
    // Precondition: h is fresh, or the innermost routine under it has finished waiting.
    auto& p = h.promise();
    for (;;) {
        if (p.child) {
            if (resumeRoutine(p.child)) return true;  // the child waits again
            p.child.destroy();
            p.child = {};
        }
        h.resume();
        if (p.error) {
            // For a nested routine the false returned here looks like a normal end, so the outer
            // routine carries on.
            p.error = nullptr;
            log_.error("A routine ended with an exception");
            return false;
        }
        if (h.done()) return false;
        if (p.child) continue;  // it awaited a nested routine: run that now
        markWaitStart(p, time_);
        return true;
    }
}

void Engine::runRoutines() {
    for (std::size_t i = 0, n = routines_.size(); i < n; ++i) {
        RoutineEntry& e = routines_[i];
        if (!e.handle) continue;
        if (e.alive.expired() || !e.owner->owner_ || !e.owner->owner_->activeInHierarchy_) {
            e.handle.destroy();
            e.handle = {};
            continue;
        }
        // Find the innermost routine and see whether its wait is over.
        Routine::Handle leaf = e.handle;
        while (leaf.promise().child) leaf = leaf.promise().child;
        if (!waitOver(leaf.promise(), time_)) continue;
        leaf.promise().wait = WaitKind::None;
        Routine::Handle h = e.handle;
        e.handle = {};  // a stop from inside the routine must not destroy the running frame
        const bool running = resumeRoutine(h);
        RoutineEntry& again = routines_[i];  // the vector may have grown
        if (!running || again.id == 0)
            h.destroy();
        else
            again.handle = h;
    }
    routines_.erase(
        std::remove_if(routines_.begin(), routines_.end(), [](const RoutineEntry& e) { return !e.handle; }),
        routines_.end());
}

// Empties the entry instead of erasing it, since runRoutines may be walking the list by index.
void Engine::stopRoutine(RoutineId id) {
    for (auto& e : routines_)
        if (e.id == id) {
            if (e.handle) e.handle.destroy();
            e.handle = {};
            e.id = 0;
        }
}

void Engine::stopRoutinesOf(Component& owner) {
    // Counted even when no entry matches, as startRoutine compares it to notice a stop during a
    // first run.
    ++owner.routineStops_;
    for (auto& e : routines_)
        if (e.owner == &owner) {
            if (e.handle) e.handle.destroy();
            e.handle = {};
            e.id = 0;
        }
}

}  // namespace engine
