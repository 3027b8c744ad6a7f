/*
 * Applies two app-wide settings as the object awakes: the log goes quiet unless debugging, and the
 * screen stays on.
 */
#include "game/presentation/load_addressable_scene.h"

#include "engine/core/engine.h"

namespace game {

void LoadAddressableScene::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, IsDebug);
}

void LoadAddressableScene::awake() {
    if (!IsDebug) engine().log().setEnabled(false);
    engine().app().setSleepTimeout(-1);  // never sleep
}

}  // namespace game
