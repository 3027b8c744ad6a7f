/*
 * Starts a countdown on each enable and then destroys the object; the wait is in real time, so a
 * paused game does not delay it.
 */
#include "game/presentation/destroy_me.h"

#include "engine/core/engine.h"
#include "engine/core/reflect.h"

namespace game {

void DestroyMe::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, destroytime);
}

void DestroyMe::onEnable() {
    startRoutine(countdown());
}

engine::Routine DestroyMe::countdown() {
    co_await engine::waitRealSeconds(destroytime);
    engine().destroy(gameObject());
}

}  // namespace game
