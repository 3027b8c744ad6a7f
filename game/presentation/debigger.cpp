/*
 * Turns off the engine-wide log when the object awakes, unless the debug flag is set.
 */
#include "game/presentation/debigger.h"

#include "engine/core/engine.h"

namespace game {

void Debigger::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, IsDebug);
}

void Debigger::awake() {
    if (!IsDebug) engine().log().setEnabled(false);
}

}  // namespace game
