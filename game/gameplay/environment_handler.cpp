#include "game/gameplay/environment_handler.h"

#include "engine/core/engine.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/static_batch.h"
#include "game/core/ground_rules.h"
#include "game/core/progress_keys.h"

namespace game {

// The map is static city: one combine when it starts, then it draws in few calls.
static void batchStatic(engine::GameObject& root) {
    root.setStatic(true);
    engine::StaticBatchRoot::combine(root);
}

void EnvironmentHandler::start() {
    batchStatic(gameObject());
    // Ground level 4 opens with the gates away; the vehicle screen puts them up when it starts.
    if (groundRulesLevel(engine().prefs()) == 4)
        if (engine::GameObject* gates = Gates.get()) gates->setActive(false);
}

void Environmentstatic::start() {
    batchStatic(gameObject());
}

}  // namespace game
