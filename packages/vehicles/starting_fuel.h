#pragma once
// Level data for a level that starts short of fuel: when it starts, the player's car gets
// `litres` in its tank (never more than the tank holds). Does nothing without a player car.
#include "engine/core/component.h"

namespace vehicles {

class StartingFuel : public engine::Behaviour {
  public:
    float litres = 30;

    void reflect(engine::FieldVisitor& v) override {
        Behaviour::reflect(v);
        CP_FIELD(v, litres);
    }
    void start() override;
};

}  // namespace vehicles
