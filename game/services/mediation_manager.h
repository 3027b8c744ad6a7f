#pragma once
#include "engine/core/component.h"

namespace game {

// The ad manager on its object that survives scene loads. Until the ad mediation itself is
// built, it only counts the interstitial requests so tests can see them; nothing creates it
// yet, so Ads reads as none and every caller skips its ad step.
class Mediation_Manager : public engine::Behaviour {
  public:
    static engine::Ref<Mediation_Manager> Ads;

    // An interstitial behind a loading overlay.
    void spawnCanvas() { ++spawnCanvasCalls; }
    int spawnCanvasCalls = 0;
};

}  // namespace game
