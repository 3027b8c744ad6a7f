#pragma once
#include "engine/core/component.h"

namespace game {

// The mission of a level: its two parts, route targets and cutscene. The level set-up finds it
// on the root of the mission copy.
class MissionHandler : public engine::Behaviour {
  public:
    void reflect(engine::FieldVisitor& v) override { Behaviour::reflect(v); }
};

}  // namespace game
