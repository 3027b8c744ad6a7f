#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/core/session.h"

namespace engine {
class Text;
}

namespace game {

// The countdown zone of ground level 4: once the player leaves it, the level must be finished
// before the time runs out; driving back in stops the count.
class LevelController_Handler : public engine::Behaviour {
  public:
    // Time left and the stop flag; they carry over from one level to the next.
    static float& Totaltime() { return Session::current().totalTime; }
    static bool& Stoptexttimer() { return Session::current().stopTextTimer; }

    int Level_Index = 0;
    float realstartingtime = 0;
    float seconds = 1;
    engine::Ref<engine::Text> Countertext;

    void reflect(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

  private:
    void showSeconds();
    void setCounterShown(bool on);
    // Back to a full count from 11 seconds, shown as its last digit.
    void reset();
};

}  // namespace game
