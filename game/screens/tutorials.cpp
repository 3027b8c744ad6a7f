/*
 * Waits until the first menu button is visible, then either runs the shared walk-through from step
 * 0 or takes it off the screen, depending on the stored progress. The stepping itself lives in
 * Walkthrough, which calls back into onShowStep() and onFinished() to show and hide the hand. The
 * stored progress is read but not written here, so as long as it stays 0 the next screen starts
 * again from the first step.
 */
#include "game/screens/tutorials.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/controls.h"
#include "game/core/progress_keys.h"

namespace game {

namespace {

constexpr int kSteeringWheelMode = 2;

void setActive(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.get()) g->setActive(on);
}

}  // namespace

void Tutorials::reflect(engine::FieldVisitor& v) {
    // Walkthrough has no reflect of its own, so its fields are listed here along with the hand.
    Behaviour::reflect(v);
    CP_FIELD(v, btns);
    CP_FIELD(v, activated);
    CP_FIELD(v, count);
    CP_FIELD(v, Text);
    CP_FIELD(v, ButtonText);
    CP_FIELD(v, Fader);
    CP_FIELD(v, Hand);
}

void Tutorials::start() {
    engine::Engine& e = engine();
    if (e.prefs().getInt(keys::Tutorial, 0) != 0) {
        // The first frame dismisses the walk-through (and with it this timer) unless the first
        // button is still hidden then.
        const engine::GameObject* hand = Hand.get();
        if (!hand || !hand->activeInHierarchy()) startRoutine(HandLater());
        return;
    }
    Walkthrough::start();
}

engine::Routine Tutorials::HandLater() {
    co_await engine::waitSeconds(2.0);
    activehand();
}

void Tutorials::update() {
    engine::Engine& e = engine();
    e.log().info("Tutorial Entered");
    if (!usable()) return;
    const engine::Button* first = btns.front().get();
    if (first && first->gameObject().activeInHierarchy() && !activated) {
        e.log().info("2Tutorial Entered");
        // Set before the stored value is looked at, so the choice is made once. A value other than
        // 0 or 1 leaves everything as it is.
        activated = true;
        const int stage = e.prefs().getInt(keys::Tutorial, 0);
        if (stage == 0) {
            e.log().info("3Tutorial Entered");
            count = 0;
            showtutorial();
        } else if (stage == 1) {
            dismiss();
        }
    }
    // Tested every frame, so switching to this mode also ends a walk-through already under way.
    if (e.prefs().getInt(keys::Controls, 0) == kSteeringWheelMode) dismiss();
}

void Tutorials::dismiss() {
    setActive(Fader, false);
    setActive(Hand, false);
    gameObject().setActive(false);
}

void Tutorials::onShowStep() {
    engine().log().info("Showing Tutorials");
    setActive(Hand, true);
}

void Tutorials::onFinished() {
    setActive(Hand, false);
}

void Tutorials::activehand() {
    setActive(Hand, true);
}

}  // namespace game
