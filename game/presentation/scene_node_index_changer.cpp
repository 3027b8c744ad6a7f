/*
 * Checks the parent and the target index once at start, then reorders only if the place differs; a
 * failed check logs a warning and changes nothing.
 */
#include "game/presentation/scene_node_index_changer.h"

#include "engine/core/engine.h"

namespace game {

void SceneNodeIndexChanger::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, targetIndex);
}

void SceneNodeIndexChanger::start() {
    engine::GameObject* parent = gameObject().parent();
    if (!parent || parent->children().size() < 2) {
        engine().log().warning("Parent is missing or has only one child!");
        return;
    }
    // With four children, indexes 0 to 3 pass and 4 is refused.
    if (targetIndex < 0 || targetIndex >= static_cast<int>(parent->children().size())) {
        engine().log().warning("Invalid target index!");
        return;
    }
    if (gameObject().siblingIndex() != targetIndex) gameObject().setSiblingIndex(targetIndex);
}

}  // namespace game
