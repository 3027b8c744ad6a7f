#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/service.h"
#include "engine/core/time.h"
#include "engine/core/types.h"

namespace engine {

class Content;
class PrefStore;
class Template;
struct SceneData;

// What a frame of the engine runs, in order:
//   input -> start -> fixed steps (behaviours' fixedUpdate, then physics and triggers)
//   -> update -> timed routines -> lateUpdate -> after-update services -> render
//   -> sweep (destructions, then scene loads and unloads) -> end-of-frame services.
class Engine {
  public:
    struct Config {
        std::string contentDir;  // empty: no content (tests build objects by hand)
        std::string prefsFile;   // empty: an in-memory store
    };

    explicit Engine(Config config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // ---- frames
    // Run one frame that took `realDelta` seconds of real time.
    void step(double realDelta);
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    void setTimeScale(double s) { time_.timeScale = s < 0 ? 0 : s; }
    double timeScale() const { return time_.timeScale; }
    bool inFrame() const { return inFrame_; }

    // ---- objects
    // A new, empty, active top-level object (in the active scene) or child of `parent`.
    GameObject& createObject(std::string name = "GameObject", GameObject* parent = nullptr);
    // Copy of a template; the root is named "<template name>(Clone)".
    GameObject& instantiate(const Template& t, GameObject* parent = nullptr);
    // Copy of a live object tree, with references inside it remapped.
    GameObject& instantiate(const GameObject& source, GameObject* parent = nullptr);
    // Deferred to the end-of-frame sweep; repeating it does nothing more.
    void destroy(GameObject& o);
    void destroy(Component& c);
    // Keep a top-level object across scene loads by build index.
    void keepAcrossLoads(GameObject& o);

    // First active object in creation order; pending destructions are still found.
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    // Every live object (inactive ones included), in creation order.
    std::vector<GameObject*> allObjects() const;
    std::size_t objectCount() const { return objects_.size(); }

    // ---- scenes
    // Replace every scene object but the kept ones with scene `buildIndex`, at the end of this frame.
    void loadScene(int buildIndex);
    // Add the scene named `name` at the end of this frame.
    void loadSceneAdditive(const std::string& name);
    // Remove the oldest loaded copy of scene `name` at the end of the next frame.
    void unloadSceneAsync(const std::string& name);
    // Names of the loaded scenes, oldest first.
    std::vector<std::string> loadedScenes() const;
    int activeScene() const { return activeScene_; }

    // ---- subsystems
    Log& log() { return log_; }
    Application& app() { return app_; }
    Clock& clock() { return clock_; }
    PrefStore& prefs() { return *prefs_; }
    // The desktop settings file (empty: desktop.json beside the store); set before the
    // settings are first used.
    const std::string& desktopFile() const { return desktopFile_; }
    void setDesktopFile(std::string path) { desktopFile_ = std::move(path); }
    Content& content() { return *content_; }
    TypeRegistry& types() { return types_; }
    template <class S>
    S& service();
    template <class S>
    S* findService() const;

    // ---- routines (used through Component::startRoutine)
    RoutineId startRoutine(Component& owner, Routine r);
    void stopRoutine(RoutineId id);
    void stopRoutinesOf(Component& owner);
    std::size_t routineCount() const { return routines_.size(); }

    // ---- internal: called by GameObject and Component
    void registerComponent(Component& c);
    void activateComponent(Component& c);    // object became active in the hierarchy
    void deactivateComponent(Component& c);  // object became inactive in the hierarchy
    void adopt(std::shared_ptr<GameObject> o, GameObject* parent);

  private:
    struct RoutineEntry {
        RoutineId id;
        Component* owner;
        std::weak_ptr<Component> alive;
        Routine::Handle handle;
    };
    struct LoadedScene {
        int id;
        std::string name;
    };
    struct SceneRequest {
        enum Kind { Load, Additive, Unload } kind;
        int buildIndex = -1;
        std::string name;
        std::uint64_t notBeforeFrame = 0;
    };

    void runStarts(std::vector<Component*>& batch);
    void runRoutines();
    bool resumeRoutine(Routine::Handle h);  // false when finished
    void sweep();
    void applySceneRequests();
    void destroyNow(const std::vector<GameObject*>& roots);
    void instantiateScene(const SceneData& data, int sceneId);
    GameObject& cloneTree(const GameObject& source, GameObject* parent, int sceneId, bool cloneName);

    Log log_;
    TypeRegistry types_;
    Application app_;
    Clock clock_;
    Time time_;
    std::unique_ptr<PrefStore> prefs_;
    std::string desktopFile_;
    std::unique_ptr<Content> content_;
    bool inFrame_ = false;

    std::vector<std::shared_ptr<GameObject>> objects_;  // creation order
    std::uint64_t nextSerial_ = 1;
    std::vector<Component*> components_;  // registration order; null once gone
    // Who gets each per-frame hook, in registration order; refreshed at the sweep.
    std::vector<Component*> fixedHooks_, updateHooks_, lateHooks_;
    bool hooksDirty_ = false;
    void runHooks(std::vector<Component*>& list, void (Component::*hook)(), unsigned char unusedBit);
    void refreshHookLists();
    std::vector<Component*> startQueue_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<Component*> pendingComponentDestroy_;

    std::vector<RoutineEntry> routines_;
    RoutineId nextRoutine_ = 1;

    std::vector<LoadedScene> scenes_;
    int nextSceneId_ = 2;
    int activeScene_ = 1;
    static constexpr int kKeptScene = -1;
    std::vector<SceneRequest> sceneRequests_;

    std::vector<std::unique_ptr<Service>> services_;
    std::map<std::type_index, Service*> serviceIndex_;
};

template <class S>
S& Engine::service() {
    if (auto* s = findService<S>()) return *s;
    auto s = std::make_unique<S>(*this);
    S& ref = *s;
    serviceIndex_[typeid(S)] = s.get();
    services_.push_back(std::move(s));
    return ref;
}

template <class S>
S* Engine::findService() const {
    auto it = serviceIndex_.find(typeid(S));
    return it == serviceIndex_.end() ? nullptr : static_cast<S*>(it->second);
}

template <class T>
T* Engine::findObjectOfType(bool includeInactive) const {
    for (const auto& o : objects_)
        if (includeInactive || o->activeInHierarchy())
            if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Engine::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& o : objects_)
        if (includeInactive || o->activeInHierarchy())
            for (auto* t : o->getComponents<T>()) out.push_back(t);
    return out;
}

}  // namespace engine
