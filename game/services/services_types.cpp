#include "game/services/services_types.h"

#include "engine/core/types.h"
#include "game/services/player_leveler.h"
#include "game/services/policy_manager.h"

namespace game {

void registerServicesTypes(engine::TypeRegistry& t) {
    t.add<PolicyManager>("PolicyManager");
    t.add<PlayerLeveler>("PlayerLeveler")
        .op("Initialize", &PlayerLeveler::Initialize)
        .op("startinitial", &PlayerLeveler::startinitial);
}

}  // namespace game
