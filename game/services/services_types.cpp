/*
 * Adds six behaviours of the game to the engine's type registry under text names, with four of
 * their methods as named operations. The names are plain strings, so renaming a class or method in
 * C++ does not change them.
 */
#include "game/services/services_types.h"

#include "engine/core/types.h"
#include "game/services/event_analytics_initializer.h"
#include "game/services/mediation_manager.h"
#include "game/services/mediation_network_manager.h"
#include "game/services/player_leveler.h"
#include "game/services/policy_manager.h"
#include "game/services/progression_analytics_initializer.h"

namespace game {

void registerServicesTypes(engine::TypeRegistry& t) {
    t.add<Mediation_Manager>("Mediation_Manager")
        .op("spawnCanvas", &Mediation_Manager::spawnCanvas)
        .op("ShowRewardedVideo", &Mediation_Manager::ShowRewardedVideo);
    t.add<MediationNetworkManager>("MediationNetworkManager");
    t.add<PolicyManager>("PolicyManager");
    t.add<EventAnalyticsInitializer>("EventAnalyticsInitializer");
    t.add<ProgressionAnalyticsInitializer>("ProgressionAnalyticsInitializer");
    // startinitial is the one operation here that takes an argument, the level index.
    t.add<PlayerLeveler>("PlayerLeveler")
        .op("Initialize", &PlayerLeveler::Initialize)
        .op("startinitial", &PlayerLeveler::startinitial);
}

}  // namespace game
