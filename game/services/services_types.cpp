#include "game/services/services_types.h"

#include "engine/core/types.h"
#include "game/services/event_analytics_initializer.h"
#include "game/services/player_leveler.h"
#include "game/services/policy_manager.h"
#include "game/services/progression_analytics_initializer.h"

namespace game {

void registerServicesTypes(engine::TypeRegistry& t) {
    t.add<PolicyManager>("PolicyManager");
    t.add<EventAnalyticsInitializer>("EventAnalyticsInitializer");
    t.add<ProgressionAnalyticsInitializer>("ProgressionAnalyticsInitializer");
    t.add<PlayerLeveler>("PlayerLeveler")
        .op("Initialize", &PlayerLeveler::Initialize)
        .op("startinitial", &PlayerLeveler::startinitial);
}

}  // namespace game
