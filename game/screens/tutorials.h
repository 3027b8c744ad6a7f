#pragma once
// The menu walk-through: on each screen a first-time player sees, a dark fader, the one button
// to press in front of it, a pointing hand and a short instruction. It runs until the first
// vehicle choice in the garage stores "Tutorial" = 1, and never in the steering-wheel mode.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class Tutorials : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::Button>> btns;  // in the order the player presses them
    bool activated = false;                         // started or dismissed on this screen
    int count = 0;                                  // the current step
    engine::Ref<engine::Text> Text;
    std::vector<std::string> ButtonText;  // the instruction of each step
    engine::Ref<engine::GameObject> Fader;
    engine::Ref<engine::GameObject> Hand;

    void reflect(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;

    void showtutorial();
    void activehand();

  private:
    void step();
    void dismiss();
    // Both lists given; an empty one is reported once and keeps the walk-through away.
    bool usable();
    bool reported_ = false;
    engine::Routine HandLater();
};

}  // namespace game
