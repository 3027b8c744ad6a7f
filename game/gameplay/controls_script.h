#pragma once
#include "engine/core/component.h"
#include "engine/ui/sprite.h"

namespace game {

// The trigger-zone handler every spawned player vehicle carries: badges, turn hints, parking,
// the end of the first part, refuelling, failure, cutscenes, the finish area and gates.
class ControlsScript : public engine::Behaviour {
  public:
    int Index = 0;  // the stored "Level_Number" at start

    // How long a turn hint stays up, in game seconds.
    static constexpr double kTurnHintSeconds = 2;

    void reflect(engine::FieldVisitor& v) override;
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

  private:
    void collectBadge(engine::GameObject& badge);
    void parked(engine::GameObject& zone);
    // "TurnLeft", "TurnRight" or "Straight": its clip, and its sprite on each screen.
    void turnHint(engine::GameObject& zone, const char* tag);
    void levelFail();
    void cutscene(engine::GameObject& zone);
    void showParkingButtons();
    engine::Routine hideTurnHintLater();
};

}  // namespace game
