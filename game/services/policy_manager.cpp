#include "game/services/policy_manager.h"

#include "engine/core/engine.h"
#include "engine/prefs/pref_store.h"

namespace game {

void PolicyManager::start() {
    engine::Engine& e = engine();
    e.setTimeScale(0);
    if (e.prefs().getInt(policyKey, 0) == 1) {
        e.loadScene(1);
        e.setTimeScale(1);
        return;
    }
}

void PolicyManager::onMenuClosed() {
    engine::Engine& e = engine();
    e.setTimeScale(1);
    e.log().warning("Policy Accepted");
    e.prefs().setInt(policyKey, 1);
    e.loadScene(1);
}

}  // namespace game
