/*
 * Gives its object a null parent, which makes it a root; the true argument keeps its world
 * placement.
 */
#include "game/presentation/remove_parent.h"

#include "engine/core/object.h"

namespace game {

void RemoveParent::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, removeOnStart);
}

void RemoveParent::awake() {
    if (removeOnStart) RemoveParentT();
}

void RemoveParent::RemoveParentT() {
    gameObject().setParent(nullptr, true);
}

}  // namespace game
