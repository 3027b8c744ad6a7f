#pragma once
// At creation: switches the engine log off unless `IsDebug` is set, and keeps the screen from
// dimming or sleeping while the game runs.
#include "engine/core/component.h"

namespace game {

class LoadAddressableScene : public engine::Behaviour {
  public:
    bool IsDebug = false;

    void reflect(engine::FieldVisitor& v) override;
    void awake() override;
};

}  // namespace game
