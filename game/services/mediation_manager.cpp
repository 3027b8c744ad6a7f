#include "game/services/mediation_manager.h"

namespace game {

engine::Ref<Mediation_Manager> Mediation_Manager::Ads;

}  // namespace game
