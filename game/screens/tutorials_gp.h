#pragma once
// The in-level walk-through of the driving controls: the first time they appear, ever, a dark
// fader covers the screen and one control at a time is brought in front of it with a short
// instruction; tapping it moves on without driving the vehicle, and so does doing what it
// teaches with the keys, the pad or the screen (steering that way, throttle, brake). Stored as
// "Tutorials" = 1 the moment it starts, so a level left half-way never shows it again.
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class Tutorials_GP : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::Button>> btns;  // in the order the player presses them
    engine::Ref<engine::GameObject> Fader;
    bool activated = false;
    int count = 0;
    engine::Ref<engine::Text> Text;
    std::vector<std::string> ButtonText;

    void reflect(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void showtutorial();

  private:
    void step();
    // The player drives as the current step teaches (never the scenario autopilot).
    bool stepDrivenNow();
    // Both lists given; an empty one is reported once and keeps the walk-through away.
    bool usable();
    // The controls being taught stay on screen for a key or pad player until the last step.
    void keepControlsShown(bool on);
    bool reported_ = false;
    bool running_ = false;  // started here and its last step not passed yet
    // The touch input of the vehicle package on button `index` (all of them when negative).
    void touchInput(int index, bool on);
};

}  // namespace game
