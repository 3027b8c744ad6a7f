#include "game/presentation/rendering_object_list.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"

namespace game {

namespace {

using List = std::vector<engine::Ref<engine::GameObject>>;

bool contains(const List& list, const engine::GameObject* o) {
    return std::any_of(list.begin(), list.end(), [o](const auto& r) { return r.get() == o; });
}

void addOnce(List& list, engine::GameObject* o) {
    if (!contains(list, o)) list.emplace_back(o);
}

}  // namespace

void RenderingObjectList::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, visibleobject);
    CP_FIELD(v, invisibleobject);
}

void RenderingObjectList::start() {
    visibleobject = {};
}

void RenderingObjectList::update() {
    // Both sets are taken before either list changes, so an object whose renderers disagree
    // in the frame it is first seen stands in both lists for that frame.
    std::vector<engine::GameObject*> seen, unseen;
    for (engine::MeshRenderer* r : engine().findObjectsOfType<engine::MeshRenderer>()) {
        if (!r->enabled()) continue;
        engine::GameObject* o = r->owner();
        if (r->isVisible())
            seen.push_back(o);
        else if (!contains(visibleobject, o))
            unseen.push_back(o);
    }
    for (engine::GameObject* o : seen) {
        addOnce(visibleobject, o);
        std::erase_if(invisibleobject, [o](const auto& r) { return r.get() == o; });
    }
    for (engine::GameObject* o : unseen) addOnce(invisibleobject, o);
}

}  // namespace game
