#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

// A stored, instantiable object tree: prototypes that never run, copied by Engine::instantiate.
class Template {
  public:
    Template(std::string path, std::vector<std::shared_ptr<GameObject>> objects)
        : path_(std::move(path)), objects_(std::move(objects)) {
        for (const auto& o : objects_) {
            std::size_t level = 1;
            for (const GameObject* p = o->parent(); p; p = p->parent()) ++level;
            depth_ = std::max(depth_, level);
        }
    }
    const GameObject& root() const { return *objects_.front(); }
    GameObject& root() { return *objects_.front(); }
    const std::string& path() const { return path_; }
    const std::string& name() const { return objects_.front()->name(); }
    std::size_t objectCount() const { return objects_.size(); }
    // Levels of objects, 1 for a root without children.
    std::size_t depth() const { return depth_; }

  private:
    std::string path_;
    std::vector<std::shared_ptr<GameObject>> objects_;  // root first, depth-first
    std::size_t depth_ = 0;
};

// A scene: root templates instantiated in order when it loads.
struct SceneData {
    std::string name;
    std::string path;
    std::vector<std::shared_ptr<const Template>> roots;
};

}  // namespace engine
