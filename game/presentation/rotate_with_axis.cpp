/*
 * Picks by tag, every frame, between setting an absolute orientation and adding a turn.
 */
#include "game/presentation/rotate_with_axis.h"

#include "engine/core/object.h"

namespace game {

void RotateWith_Axis::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, Axies);
}

void RotateWith_Axis::update() {
    engine::Transform& t = gameObject().transform();
    // With Axies (0, 2, 0), ten frames add 20 degrees, while "Coins" stays at 2.
    if (gameObject().compareTag("Coins"))
        t.setEulerAngles(Axies);
    else
        t.setLocalRotation(t.localRotation() * engine::quatFromEuler(Axies));
}

}  // namespace game
