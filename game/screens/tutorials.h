#pragma once
// The menu walk-through: on each screen a first-time player sees, a dark fader, the one button
// to press in front of it, a pointing hand and a short instruction. It runs until the first
// vehicle choice in the garage stores "Tutorial" = 1, and never in the steering-wheel mode.
#include "engine/core/routine.h"
#include "game/screens/walkthrough.h"

namespace game {

class Tutorials : public Walkthrough {
  public:
    engine::Ref<engine::GameObject> Hand;

    Tutorials() : Walkthrough("Tutorials") {}
    void reflect(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;

    void activehand();

  private:
    void onShowStep() override;
    void onFinished() override;
    void dismiss();
    engine::Routine HandLater();
};

}  // namespace game
