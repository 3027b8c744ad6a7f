/*
 * Passes its count to the scene's traffic manager once on awake, taking a negative count as 0 and
 * doing nothing when no manager is found.
 */
#include "game/gameplay/traffic_count.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "packages/traffic/traffic_manager.h"

namespace game {

void TrafficCount::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, count);
}

void TrafficCount::awake() {
    if (auto* traffic = engine().findObjectOfType<traffic::TrafficManager>(true))
        traffic->count = std::max(0, count);
}

}  // namespace game
