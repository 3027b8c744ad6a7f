#pragma once
// What the menu and the in-level walk-throughs share: the buttons in the order the player
// presses them, one instruction each, the dark fader, and the step from one button to the
// next. Each walk-through adds what it shows beside the fader and what its end puts back.
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class Walkthrough : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::Button>> btns;  // in the order the player presses them
    bool activated = false;                         // started or dismissed on this screen
    int count = 0;                                  // the current step
    engine::Ref<engine::Text> Text;
    std::vector<std::string> ButtonText;  // the instruction of each step
    engine::Ref<engine::GameObject> Fader;

    void start() override;
    // The fader on and the current button waiting for its press.
    void showtutorial();

  protected:
    // `who` names the walk-through in the message about empty lists.
    explicit Walkthrough(const char* who) : who_(who) {}
    // Both lists given; an empty one is reported once and keeps the walk-through away.
    bool usable();
    // The current button was pressed (or its action done): the next one, or the end.
    void step();
    // What shows with the fader (the step may be past the last button).
    virtual void onShowStep() {}
    // After the last step, once the fader is off.
    virtual void onFinished() {}

  private:
    const char* who_;
    bool reported_ = false;
};

}  // namespace game
