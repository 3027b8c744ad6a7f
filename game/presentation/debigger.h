#pragma once
// Switches the engine log off for the whole run at creation, unless `IsDebug` is set.
#include "engine/core/component.h"

namespace game {

class Debigger : public engine::Behaviour {
  public:
    bool IsDebug = false;

    void reflect(engine::FieldVisitor& v) override;
    void awake() override;
};

}  // namespace game
