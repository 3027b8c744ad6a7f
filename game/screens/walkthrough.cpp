/*
 * Drives the step sequence: showtutorial() turns the fader on and hooks the current button's press
 * to step(), which advances count and calls showtutorial() again until the list runs out, then
 * turns the fader off and calls onFinished().
 */
#include "game/screens/walkthrough.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "game/screens/screen_common.h"
#include "game/screens/tutorial_steps.h"

namespace game {

void Walkthrough::start() {
    if (!usable()) return;
    // The first instruction is set here because showtutorial() leaves the text alone; step() sets
    // the later ones.
    setText(Text, ButtonText.front());
    activated = false;
}

bool Walkthrough::usable() {
    if (!btns.empty() && !ButtonText.empty()) return true;
    if (!reported_) tutorial::listsUsable(btns, ButtonText, who_, engine().log());
    reported_ = true;
    return false;
}

void Walkthrough::showtutorial() {
    if (engine::GameObject* f = Fader.get()) f->setActive(true);
    onShowStep();
    if (count < 0 || static_cast<std::size_t>(count) >= btns.size()) return;
    if (engine::Button* b = btns[static_cast<std::size_t>(count)].get())
        b->clicked.add(*this, [this] { step(); });
}

void Walkthrough::step() {
    // With three buttons, passing step 1 shows step 2, and passing step 2 makes count 3, which
    // ends the sequence.
    const int pressed = count;
    count = pressed + 1;
    if (static_cast<std::size_t>(count) < btns.size()) {
        tutorial::bringNextForward(btns, pressed);
        showtutorial();
        setText(Text, tutorial::textAt(ButtonText, count));
    } else {
        if (engine::GameObject* f = Fader.get()) f->setActive(false);
        onFinished();
    }
}

}  // namespace game
