#pragma once
#include "engine/core/component.h"

namespace game {

// Removes its object `destroytime` seconds of real time after each time it is enabled, for
// overlays and effects that go by themselves; disabling it stops the countdown.
class DestroyMe : public engine::Behaviour {
  public:
    float destroytime = 0;
    void reflect(engine::FieldVisitor& v) override;
    void onEnable() override;

  private:
    engine::Routine countdown();
};

}  // namespace game
