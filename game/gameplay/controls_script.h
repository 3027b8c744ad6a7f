#pragma once
#include "engine/core/component.h"

namespace game {

// The trigger-zone handler every spawned player vehicle carries.
class ControlsScript : public engine::Behaviour {
  public:
    int Index = 0;
    void reflect(engine::FieldVisitor& v) override {
        Behaviour::reflect(v);
        CP_FIELD(v, Index);
    }
};

}  // namespace game
