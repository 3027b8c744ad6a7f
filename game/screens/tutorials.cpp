#include "game/screens/tutorials.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "game/core/progress_keys.h"
#include "game/screens/screen_common.h"
#include "game/screens/tutorial_steps.h"

namespace game {

namespace {

constexpr int kSteeringWheelMode = 2;

void setActive(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.get()) g->setActive(on);
}

}  // namespace

void Tutorials::reflect(engine::FieldVisitor& v) {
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
    if (!usable()) return;
    setText(Text, ButtonText.front());
    activated = false;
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
    if (e.prefs().getInt(keys::Controls, 0) == kSteeringWheelMode) dismiss();
}

bool Tutorials::usable() {
    if (!btns.empty() && !ButtonText.empty()) return true;
    if (!reported_) tutorial::listsUsable(btns, ButtonText, "Tutorials", engine().log());
    reported_ = true;
    return false;
}

void Tutorials::dismiss() {
    setActive(Fader, false);
    setActive(Hand, false);
    gameObject().setActive(false);
}

void Tutorials::showtutorial() {
    engine().log().info("Showing Tutorials");
    setActive(Fader, true);
    setActive(Hand, true);
    if (count < 0 || static_cast<std::size_t>(count) >= btns.size()) return;
    if (engine::Button* b = btns[static_cast<std::size_t>(count)].get())
        b->clicked.add(*this, [this] { step(); });
}

void Tutorials::step() {
    const int pressed = count;
    count = pressed + 1;
    if (static_cast<std::size_t>(count) < btns.size()) {
        tutorial::bringNextForward(btns, pressed);
        showtutorial();
        setText(Text, tutorial::textAt(ButtonText, count));
    } else {
        setActive(Fader, false);
        setActive(Hand, false);
    }
}

void Tutorials::activehand() {
    setActive(Hand, true);
}

}  // namespace game
