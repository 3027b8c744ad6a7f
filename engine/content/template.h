#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

// A stored, instantiable object tree: prototypes that never run, copied by Engine::instantiate.
class Template {
public:
    Template(std::string path, std::vector<std::shared_ptr<GameObject>> objects)
        : path_(std::move(path)), objects_(std::move(objects)) {}
    const GameObject& root() const { return *objects_.front(); }
    GameObject& root() { return *objects_.front(); }
    const std::string& path() const { return path_; }
    const std::string& name() const { return objects_.front()->name(); }
    std::size_t objectCount() const { return objects_.size(); }

private:
    std::string path_;
    std::vector<std::shared_ptr<GameObject>> objects_;  // root first, depth-first
};

// A scene: root templates instantiated in order when it loads.
struct SceneData {
    std::string name;
    std::string path;
    std::vector<std::shared_ptr<const Template>> roots;
};

}  // namespace engine
