#pragma once
// Level data: how many traffic cars the level's streets carry, so that later levels are busier.
// The map's traffic manager takes `count` when the level is built, before its first cars come out.
#include "engine/core/component.h"

namespace game {

class TrafficCount : public engine::Behaviour {
  public:
    int count = 40;

    void reflect(engine::FieldVisitor& v) override;
    void awake() override;
};

}  // namespace game
