/*
 * Teaches the driving controls one at a time, moving on by a tap on the highlighted button or by
 * the player driving as the step asks; both ways end in the shared step(). update() starts it once
 * the first button is visible and afterwards tests the driving input each frame. While running_ is
 * set the controls are held on screen, and either the end or the destruction of the object has to
 * release that hold.
 */
#include "game/screens/tutorials_gp.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/controls.h"
#include "game/core/progress_keys.h"
#include "packages/vehicles/controls_presence.h"
#include "packages/vehicles/player_input.h"
#include "packages/vehicles/touch_input.h"

namespace game {

namespace {

// Whether `in` does what a control of `role` teaches.
bool drivesAs(vehicles::TouchInput::Role role, const vehicles::DriveInput& in) {
    using Role = vehicles::TouchInput::Role;
    // With steer at -0.6, Left and Wheel are satisfied and Right is not; at 0.3 none of the three
    // is.
    constexpr float kFirm = 0.5f;  // a deliberate press, not a stick resting off centre
    switch (role) {
        case Role::Left:
            return in.steer <= -kFirm;
        case Role::Right:
            return in.steer >= kFirm;
        case Role::Wheel:
            return std::abs(in.steer) >= kFirm;
        case Role::Accelerate:
            return in.throttle >= kFirm;
        case Role::Brake:
            return in.brake >= kFirm;
    }
    return false;
}

}  // namespace

void Tutorials_GP::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, btns);
    CP_FIELD(v, Fader);
    CP_FIELD(v, activated);
    CP_FIELD(v, count);
    CP_FIELD(v, Text);
    CP_FIELD(v, ButtonText);
}

void Tutorials_GP::update() {
    engine::Engine& e = engine();
    if (!usable()) return;
    if (activated) {
        if (stepDrivenNow()) step();
        return;
    }
    const engine::Button* first = btns.front().get();
    if (!first || !first->gameObject().activeInHierarchy()) return;
    activated = true;
    const int shown = e.prefs().getInt(keys::Tutorials, 0);
    if (shown == 0) {
        e.prefs().setInt(keys::Tutorials, 1);
        count = 0;
        running_ = true;
        keepControlsShown(true);
        showtutorial();
    } else if (shown == 1) {
        if (engine::GameObject* f = Fader.get()) f->setActive(false);
        gameObject().setActive(false);
    }
}

bool Tutorials_GP::stepDrivenNow() {
    // After the last step count equals btns.size(), so the index is checked before use. A negative
    // count is ruled out before the cast, which would turn it into a huge number.
    if (!running_ || count < 0 || static_cast<std::size_t>(count) >= btns.size()) return false;
    const engine::Button* b = btns[static_cast<std::size_t>(count)].get();
    // Not while paused: the pause screen's arrow keys are not driving.
    if (!b || !b->gameObject().activeInHierarchy() || engine().timeScale() == 0) return false;
    const auto* touch = b->gameObject().getComponent<vehicles::TouchInput>();
    auto* input = engine().findService<vehicles::PlayerInput>();
    if (!touch || !input) return false;
    // Each source must reach the threshold on its own: 0.3 from the keys and 0.3 from the screen
    // do not add up.
    for (vehicles::InputSource source : {vehicles::InputSource::Keys, vehicles::InputSource::Screen})
        if (drivesAs(touch->role, input->drive(source))) return true;
    return false;
}

void Tutorials_GP::touchInput(int index, bool on) {
    for (std::size_t i = 0; i < btns.size(); ++i) {
        // Index 2 skips every button but the third; -1 skips none.
        if (index >= 0 && static_cast<std::size_t>(index) != i) continue;
        engine::Button* b = btns[i].get();
        if (!b) continue;
        if (auto* touch = b->gameObject().getComponent<vehicles::TouchInput>()) touch->setEnabled(on);
    }
}

void Tutorials_GP::onShowStep() {
    // Tapping the highlighted control moves the walk-through on; it does not drive.
    if (count >= 0 && static_cast<std::size_t>(count) < btns.size()) touchInput(count, false);
}

void Tutorials_GP::onFinished() {
    running_ = false;
    keepControlsShown(false);
    touchInput(-1, true);
}

void Tutorials_GP::onDestroy() {
    // A level left half-way does not reach onFinished(), so the hold on the controls is released
    // here. After a normal end running_ is false, which avoids a second release.
    if (running_) keepControlsShown(false);
}

void Tutorials_GP::keepControlsShown(bool on) {
    engine().service<vehicles::ControlsPresence>().keepShown(on);
}

}  // namespace game
