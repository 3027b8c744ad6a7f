#include "game/services/services_types.h"

#include "engine/core/types.h"
#include "game/services/policy_manager.h"

namespace game {

void registerServicesTypes(engine::TypeRegistry& t) {
    t.add<PolicyManager>("PolicyManager");
}

}  // namespace game
