#pragma once
#include "engine/core/component.h"

namespace game {

// Starts the ad network too (the network answers both starts) and logs each mediation
// adapter's state once it is known.
class MediationNetworkManager : public engine::Behaviour {
  public:
    void awake() override;
};

}  // namespace game
