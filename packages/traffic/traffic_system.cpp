#include "packages/traffic/traffic_system.h"

#include "engine/core/engine.h"
#include "packages/traffic/traffic_manager.h"

namespace traffic {

void TrafficSystem::onEnable() {
    // The level's manager hears of its player at once rather than at its next search.
    if (TrafficManager* m = engine().findObjectOfType<TrafficManager>()) m->follow(*this);
}

engine::GameObject* TrafficSystem::activePlayer() const {
    if (!isActiveAndEnabled()) return nullptr;
    engine::GameObject* p = player.get();
    return p && !p->destroyPending() && p->activeInHierarchy() ? p : nullptr;
}

}  // namespace traffic
