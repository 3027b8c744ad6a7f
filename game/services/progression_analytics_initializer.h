#pragma once
#include "engine/core/component.h"
#include "packages/analytics/progression_analytics.h"

namespace game {

// Brings the progression analytics service up at creation, and again on whatever the service
// says about the player's tracking authorisation (nothing in the game asks for it).
class ProgressionAnalyticsInitializer : public engine::Behaviour,
                                        public analytics::TrackingAuthorisationListener {
  public:
    void awake() override;

    void notDetermined() override;
    void restricted() override;
    void denied() override;
    void authorised() override;

  private:
    void initialise();
};

}  // namespace game
