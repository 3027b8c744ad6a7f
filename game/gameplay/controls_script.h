#pragma once
#include "engine/core/component.h"

namespace game {

// The trigger-zone handler every spawned player vehicle carries: badges, turn hints, parking,
// the end of the first part, refuelling, failure, cutscenes, the finish area and gates.
class ControlsScript : public engine::Behaviour {
  public:
    int Index = 0;  // the stored "Level_Number" at start

    void reflect(engine::FieldVisitor& v) override;
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

}  // namespace game
