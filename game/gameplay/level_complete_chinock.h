#pragma once
#include "engine/core/component.h"

namespace game {

// The finish zone of Chinook level 3: the player entering it completes the level.
class LevelCompleteChinock : public engine::Behaviour {
  public:
    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
