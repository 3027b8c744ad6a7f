#pragma once
// The in-level walk-through of the driving controls: the first time they appear, ever, a dark
// fader covers the screen and one control at a time is brought in front of it with a short
// instruction; tapping it moves on without driving the vehicle, and so does doing what it
// teaches with the keys, the pad or the screen (steering that way, throttle, brake). Stored as
// "Tutorials" = 1 the moment it starts, so a level left half-way never shows it again.
#include "game/screens/walkthrough.h"

namespace game {

class Tutorials_GP : public Walkthrough {
  public:
    Tutorials_GP() : Walkthrough("Tutorials_GP") {}
    void reflect(engine::FieldVisitor& v) override;
    void update() override;
    void onDestroy() override;

  private:
    void onShowStep() override;
    void onFinished() override;
    // The player drives as the current step teaches (never the scenario autopilot).
    bool stepDrivenNow();
    // The controls being taught stay on screen for a key or pad player until the last step.
    void keepControlsShown(bool on);
    bool running_ = false;  // started here and its last step not passed yet
    // The touch input of the vehicle package on button `index` (all of them when negative).
    void touchInput(int index, bool on);
};

}  // namespace game
